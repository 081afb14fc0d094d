// The drag source of the real-window runs: another X client that offers one path as
// text/uri-list, as a file manager does, so that a drop reaches the program through XDND.
//
//   e2e_dragsource PATH [LEFT TOP]
//
// A press of the pointer on the window starts the drag. When the drag ends the program prints
// "drag ended: copy" (or the action the target took, "ignore" when none) and goes on running
// until it is ended: the target fetches the dropped data from it only after the drop, so a
// source that quit at once would hand over an empty list.

#include <QApplication>
#include <QDrag>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>

#include <cstdio>

namespace {

// The window a person would press: it shows the path it carries.
class DragSourceLabel : public QLabel {
public:
    explicit DragSourceLabel(const QString& path) : path_(path) {
        setText("drag me:\n" + QFileInfo(path).fileName());
        setAlignment(Qt::AlignCenter);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(255, 240, 200));
        setPalette(p);
    }

protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        auto* mime = new QMimeData;
        mime->setUrls({QUrl::fromLocalFile(path_)});
        auto* drag = new QDrag(this);
        drag->setMimeData(mime);
        Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::LinkAction, Qt::CopyAction);
        std::printf("drag ended: %s\n", done == Qt::CopyAction   ? "copy"
                                         : done == Qt::LinkAction ? "link"
                                         : done == Qt::MoveAction ? "move"
                                                                  : "ignore");
        std::fflush(stdout);
    }

private:
    QString path_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s PATH [LEFT TOP]\n", argv[0]);
        return 2;
    }
    DragSourceLabel label(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath());
    label.setWindowTitle("e2e drag source");
    label.resize(160, 80);
    if (argc == 4) label.move(QString(argv[2]).toInt(), QString(argv[3]).toInt());
    label.show();
    return app.exec();
}
