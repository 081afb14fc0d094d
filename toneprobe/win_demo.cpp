/*
 * Runs the image window: it lays out a canvas and two buttons, creates the analysis engine when it
 * opens, and links the two by giving the engine the canvas and a way to make its dialog. Loading
 * puts a picture on the canvas and thereby enables "Analyze", which only sends the engine a "hist"
 * signal; the analysis itself runs in the engine. The menu accessors look items up by name in the
 * shared bar.
 */
#include "win_demo.h"

#include "btn_demo.h"
#include "mbar_demo.h"
#include "tvk_canvasCore.h"
#include "tvk_histEqual.h"
#include "win_histView.h"

#include "files/FolderItem.h"
#include "graphics/Picture.h"
#include "ui/Dialogs.h"
#include "ui/UiCall.h"

namespace {

// Throws when the control is missing, so callers use the result without a null test.
Ref<tvk_canvasCore> canvas(const Window& w) {
    auto c = w.Find<tvk_canvasCore>("cnv_demo");
    if (!c) throw NilObjectException("cnv_demo");
    return c;
}

} // namespace

void win_demo::Layout() {
    MenuBar(mbar_demo::shared());
    Title("Toneprobe");
    Width(560);
    Height(450);
    // The canvas keeps the size its backdrop was built for, so the window keeps its size too.
    Resizeable(false);
}

void win_demo::CreateControls() {
    Add(New<tvk_canvasCore>(), "cnv_demo");
    auto view = canvas(*this);
    view->SetBounds(20, 20, 512, 384);
    view->Locks(true, true, true, true);
    view->Visible(true);
    view->Enabled(true);

    Add(New<btn_demo>(0), "btn_demo", 0);
    auto analyze = Find<btn_demo>("btn_demo", 0);
    analyze->SetBounds(465, 415, 69, 20);
    analyze->Caption("Analyze");
    analyze->TextFont("System");
    analyze->TextSize(11);
    analyze->Visible(true);
    // Disabled until demo_load has put a picture on the canvas.
    analyze->Enabled(false);
    // The index is fixed in each lambda, which is how the shared handler tells the two buttons
    // apart.
    analyze->Action.Bind([this] { btn_demo_Action(0); });

    Add(New<btn_demo>(1), "btn_demo", 1);
    auto load = Find<btn_demo>("btn_demo", 1);
    load->SetBounds(365, 415, 90, 20);
    load->Caption("Load Image");
    load->TextFont("System");
    load->TextSize(11);
    load->Visible(true);
    load->Enabled(true);
    load->Action.Bind([this] { btn_demo_Action(1); });
}

void win_demo::Open() {
    pFSM = New<tvk_histEqual>();
    if (!pFSM) return;
    pFSM->setCanvas(canvas(*this));
    // The engine asks for a dialog on its worker thread; the dialog's windows are made on the UI
    // thread.
    pFSM->setDialogFactory([]() -> Ref<tvk_histDialog> {
        return UiCall([] { return Ref<tvk_histDialog>(NewWindow<win_histView>()); });
    });
}

void win_demo::btn_demo_Action(int32_t index) {
    if (index == 0) demo_start();
    if (index == 1) demo_load();
}

void win_demo::demo_load() {
    auto dialog = New<OpenDialog>();
    if (!dialog) return;
    dialog->PromptText("Choose a test image for analysis");
    dialog->ActionButtonCaption("Choose");
    dialog->Title("Load Test Image");
    auto file = dialog->ShowModal();
    // A cancelled dialog leaves the picture and the buttons as they were.
    if (!file) return;
    auto view = canvas(*this);
    view->signal("show", file->OpenAsPicture());
    // Asks the canvas, not the file: a file that yields no picture leaves the earlier one shown,
    // and that one can still be analysed.
    Find<btn_demo>("btn_demo", 0)->Enabled(view->hasImage());
}

void win_demo::demo_start() {
    // A click while the engine is not ready is dropped, not queued.
    if (!pFSM || !pFSM->isReady()) return;
    // A dialog still open comes to the front; the engine then analyses the shown picture afresh.
    if (auto dialog = std::dynamic_pointer_cast<win_histView>(pFSM->toDialog())) dialog->hist_front();
    // The null argument stands for the shown picture; after an adjustment the engine sends itself
    // the same code with the result.
    pFSM->signal("hist", nullptr);
}

Ref<MenuItem> win_demo::menuItem(const std::string& name) const {
    // Without a menu bar the answer is null, and so is that of every accessor below.
    auto bar = MenuBar();
    return bar ? bar->Child(name) : nullptr;
}

Ref<MenuItem> win_demo::FileMenu() const {
    return menuItem("FileMenu");
}
Ref<MenuItem> win_demo::EditMenu() const {
    return menuItem("EditMenu");
}
Ref<MenuItem> win_demo::EditUndo() const {
    return menuItem("EditUndo");
}
Ref<MenuItem> win_demo::EditCut() const {
    return menuItem("EditCut");
}
Ref<MenuItem> win_demo::EditCopy() const {
    return menuItem("EditCopy");
}
Ref<MenuItem> win_demo::EditPaste() const {
    return menuItem("EditPaste");
}
Ref<MenuItem> win_demo::EditClear() const {
    return menuItem("EditClear");
}
Ref<QuitMenuItem> win_demo::FileQuit() const {
    return std::dynamic_pointer_cast<QuitMenuItem>(menuItem("FileQuit"));
}
