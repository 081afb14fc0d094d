/*
 * Keeps the captions and the selected index in a record and mirrors them in a tab widget once
 * attached. From then on a new selection, by click or by Value, comes back through the widget's
 * signal, which stores the index, has the window reapply its control states and then raises
 * Change. Replacing the captions reapplies those states too but raises no Change.
 */
#include "ui/TabPanel.h"

#include "ui/UiPrivate.h"

#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>

using namespace ui_private;

namespace {
struct TabPanelExtra : ControlExtra {
    std::vector<std::string> captions;
    int32_t value = 0;
    bool small = false;
};

void Fill(QTabWidget* t, const TabPanelExtra& x) {
    // Removing and adding tabs moves the current index; unblocked, each move would store a passing
    // index and raise Change.
    QSignalBlocker block(t);
    while (t->count() > 0) {
        QWidget* page = t->widget(0);
        t->removeTab(0);
        // removeTab leaves the page alive, so it is deleted here.
        delete page;
    }
    // The pages stay empty: the controls of a panel are the window's own, shown and hidden with
    // their panel, so that they keep window coordinates.
    for (const auto& c : x.captions) t->addTab(new QWidget, ToQ(c));
    t->setCurrentIndex(x.value);
}
} // namespace

TabPanel::TabPanel() {
    impl_->width = 300;
    impl_->height = 200;
}
TabPanel::~TabPanel() = default;

void TabPanel::Panels(const std::vector<std::string>& captions) {
    Api([&] {
        auto& x = impl_->Extra<TabPanelExtra>();
        x.captions = captions;
        // Selection 2 falls back to 0 when only two captions remain, and to -1 when none do; the
        // next line takes -1 back to 0 once there are captions again.
        if (x.value >= int32_t(captions.size())) x.value = captions.empty() ? -1 : 0;
        if (x.value < 0 && !captions.empty()) x.value = 0;
        if (auto* t = qobject_cast<QTabWidget*>(impl_->widget.data())) Fill(t, x);
        if (impl_->window) impl_->window->impl().ApplyControlStates();
    });
}

int32_t TabPanel::PanelCount() const {
    return Api([&] { return int32_t(impl_->Extra<TabPanelExtra>().captions.size()); });
}

int32_t TabPanel::Value() const { return Api([&] { return impl_->Extra<TabPanelExtra>().value; }); }

void TabPanel::Value(int32_t panel) {
    Api([&] {
        auto& x = impl_->Extra<TabPanelExtra>();
        if (panel < 0 || panel >= int32_t(x.captions.size()) || panel == x.value) return;
        if (auto* t = qobject_cast<QTabWidget*>(impl_->widget.data())) {
            t->setCurrentIndex(panel);
        } else {
            x.value = panel;
            Change.Raise();
        }
    });
}

// The tabs are drawn in the control's text size, which the programs give small already.
void TabPanel::SmallTabs(bool on) {
    Api([&] { impl_->Extra<TabPanelExtra>().small = on; });
}

void TabPanel::Attach() {
    auto& x = impl_->Extra<TabPanelExtra>();
    auto* t = new QTabWidget(impl_->window->impl().content);
    t->tabBar()->setExpanding(false);
    t->tabBar()->setDrawBase(true);
    Fill(t, x);
    QObject::connect(t, &QTabWidget::currentChanged, t, impl_->Guarded([this, t] {
        // The index is stored first, so a Change handler that asks for Value gets the new panel.
        impl_->Extra<TabPanelExtra>().value = t->currentIndex();
        if (impl_->window) impl_->window->impl().ApplyControlStates();
        Change.Raise();
    }));
    impl_->widget = t;
}
