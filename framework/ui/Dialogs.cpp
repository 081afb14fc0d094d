/*
 * Shows message boxes, sounds the beep and asks for a file to open, with a seam ahead of each:
 * when a seam function is set, it gives the answer and the Qt code is not run. Otherwise the Qt
 * work goes through UiCall. Both ways of asking for a file fill an OpenFileRequest and meet in
 * Open, which turns the file type's name into extensions before the seam or the dialog sees the
 * request.
 */
#include "ui/Dialogs.h"

#include "files/FolderItem.h"
#include "ui/FileType.h"
#include "ui/SeamsPrivate.h"
#include "ui/UiPrivate.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>

namespace {

Ref<FolderItem> RealOpenFile(const seams::OpenFileRequest& r) {
    QFileDialog dialog(QApplication::activeWindow());
    // The prompt label below is added to the dialog's own Qt layout, which a native dialog would
    // not show.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setWindowTitle(ToQ(r.title.empty() ? r.prompt : r.title));
    if (!r.actionCaption.empty()) dialog.setLabelText(QFileDialog::Accept, ToQ(r.actionCaption));
    // With no title the prompt already stands in the title bar, so the label is added only when
    // both texts are given.
    if (!r.prompt.empty() && !r.title.empty())
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(new QLabel(ToQ(r.prompt)), grid->rowCount(), 0, 1, grid->columnCount());
    if (!r.extensions.empty()) {
        QStringList patterns;
        for (const auto& e : r.extensions) {
            QString ext = ToQ(e);
            if (ext.startsWith('.')) ext.remove(0, 1);
            // The filter matches letters exactly, so both spellings users give files are listed.
            patterns << "*." + ext.toLower() << "*." + ext.toUpper();
        }
        // An extension without letters has the same spelling in both cases and would be listed
        // twice.
        patterns.removeDuplicates();
        QString name = ToQ(r.fileTypeName.empty() ? "Files" : r.fileTypeName);
        // For the extension ".xml" and no type name the filter reads "Files (*.xml *.XML)".
        dialog.setNameFilter(name + " (" + patterns.join(' ') + ")");
    }
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return nullptr;
    return New<FolderItem>(FromQ(files.first()));
}

// A name that is not registered leaves the extensions empty, and the dialog then sets no filter.
Ref<FolderItem> Open(seams::OpenFileRequest request) {
    if (!request.fileTypeName.empty())
        if (Ref<FileType> type = FindFileType(request.fileTypeName)) request.extensions = type->ExtensionList();
    if (auto seam = seams::CurrentOpenFile()) return seam(request);
    return UiCall([&] { return RealOpenFile(request); });
}

} // namespace

void MsgBox(const std::string& text) {
    if (auto seam = seams::CurrentMsgBox()) return seam(text);
    UiCall([&] {
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), ToQ(text), QMessageBox::Ok,
                        QApplication::activeWindow());
        // Without this Qt guesses the format, and a text with tags such as <b> would be shown as
        // rich text.
        box.setTextFormat(Qt::PlainText);
        box.exec();
    });
}

void Beep() {
    if (auto seam = seams::CurrentBeep()) return seam();
    UiCall([] { QApplication::beep(); });
}

Ref<FolderItem> GetOpenFolderItem(const std::string& fileTypeName) {
    seams::OpenFileRequest request;
    request.fileTypeName = fileTypeName;
    return Open(request);
}

Ref<FolderItem> OpenDialog::ShowModal() {
    seams::OpenFileRequest request;
    request.title = title_;
    request.prompt = prompt_;
    request.actionCaption = action_;
    request.fileTypeName = filter_;
    return Open(request);
}
