/*
 * Shows the engine's results and turns the user's input into engine commands. Results come in
 * through signal, which moves them to the UI thread and passes them to hist_plot, hist_stat or
 * hist_prog; commands go out through hist_signal, which drops them while the dialog is locked or
 * has no engine yet. A timer polls the engine to enable the tabs and buttons, and repeats "stop"
 * after the user has closed the frame. The dialog is built hidden, and the "actv" signal both
 * shows it and supplies the engine.
 */
#include "win_histView.h"

#include "btn_adj.h"
#include "btn_hist.h"
#include "fld_equal.h"
#include "fld_minmax.h"
#include "fld_orig.h"
#include "fld_stats.h"
#include "fld_stretch.h"
#include "grp_hist.h"
#include "lbl_adj.h"
#include "lbl_data.h"
#include "lbl_hist.h"
#include "lne_hist.h"
#include "mbar_demo.h"
#include "tmr_hist.h"
#include "tvk_canvasCore.h"
#include "tvk_histCore.h"

#include "core/Strings.h"
#include "graphics/Picture.h"
#include "ui/ChasingArrows.h"
#include "ui/Dialogs.h"
#include "ui/PopupMenu.h"
#include "ui/ProgressBar.h"
#include "ui/TabPanel.h"
#include "ui/UiCall.h"

#include <algorithm>

namespace {

// The panel numbers follow the order of the names given to tab->Panels; reordering one without the
// other puts controls on the wrong tab.
enum { kHistogram = 0, kData = 1, kAdjustments = 2 };
// Bit flags, so styles combine with |: kBold | kUnderline is 3, and textStyle tests each bit by
// itself.
enum { kPlain = 0, kBold = 1, kUnderline = 2 };

const Color kBlack = Color::RGB(0, 0, 0);

// A control inside a group box is placed in the same coordinates as the box, not relative to it:
// the progress bar at top 305 lies in a box that runs from 250 to 330.
struct Place {
    int32_t left, top, width, height;
};

// Throws instead of returning null, so callers use the control at once. The index -1 is for
// controls outside a control array.
template <class T> Ref<T> need(const Window& w, const std::string& name, int32_t index = -1) {
    auto c = w.Find<T>(name, index);
    if (!c) throw NilObjectException(name);
    return c;
}

// Looks the control up again after adding it, so a name that does not lead back to a control of
// this type fails while the window is built and not in a later handler.
template <class T> Ref<T> addSingle(Window& w, const std::string& name) {
    w.Add(New<T>(), name);
    return need<T>(w, name);
}

// The index goes both to the member itself and to the window, which keeps memberIndex() equal to
// the index used in later lookups.
template <class T> Ref<T> addMember(Window& w, const std::string& name, int32_t index) {
    w.Add(New<T>(index), name, index);
    return need<T>(w, name, index);
}

void textStyle(Control& c, double size, int style = kPlain) {
    c.TextFont("System");
    c.TextSize(size);
    c.Bold((style & kBold) != 0);
    c.Italic(false);
    c.Underline((style & kUnderline) != 0);
}

// Where a child shows: on a panel of the tab control, inside a group box or directly on it.
void onPanel(Control& c, const Ref<TabPanel>& tab, int32_t panel, const Ref<Control>& inside = nullptr) {
    c.Panel(tab, panel);
    // Without a group box the control stays directly on the panel.
    if (inside) c.Parent(inside);
}

void label(StaticText& t, Place p, const std::string& text, double size, int32_t align, int style = kPlain,
           Color colour = kBlack, bool visible = true) {
    t.SetBounds(p.left, p.top, p.width, p.height);
    t.Text(text);
    textStyle(t, size, style);
    t.TextAlign(align);
    t.TextColor(colour);
    t.Visible(visible);
    t.Enabled(true);
}

void group(GroupBox& g, Place p, const std::string& caption) {
    g.SetBounds(p.left, p.top, p.width, p.height);
    g.Caption(caption);
    textStyle(g, 11);
    g.Visible(true);
    g.Enabled(true);
}

void editField(EditField& f, Place p) {
    f.SetBounds(p.left, p.top, p.width, p.height);
    // An empty text counts as not filled in hist_chck, so the adjustment buttons wait for input.
    f.Text("");
    f.Border(true);
    f.BackColor(Color::RGB(255, 255, 255));
    f.TextColor(kBlack);
    textStyle(f, 11);
    f.Visible(true);
    f.Enabled(true);
}

void pushButton(PushButton& b, Place p, const std::string& caption) {
    b.SetBounds(p.left, p.top, p.width, p.height);
    b.Caption(caption);
    textStyle(b, 11);
    b.Visible(true);
    // Starts disabled; tmr_hist_Action enables it once the engine is idle.
    b.Enabled(false);
}

// The appearance controls' settings, one at a time and in this order, before the button's place.
void bevelSettings(BevelButton& b, const std::string& caption) {
    b.Caption(caption);
    b.CaptionAlign(3);
    b.CaptionPlacement(1);
    b.CaptionDelta(0);
    b.IconAlign(0);
    b.IconDX(0);
    b.IconDY(0);
    b.Bevel(0);
    b.HasMenu(0);
    b.Value(false);
    b.MenuValue(0);
    b.ButtonType(0);
    b.TextFont("System");
    b.TextSize(11);
    b.Bold(false);
    b.Italic(false);
    b.Underline(false);
}

void bevelPlace(BevelButton& b, Place p) {
    b.SetBounds(p.left, p.top, p.width, p.height);
    b.Visible(true);
    // Starts disabled; hist_chck enables it when both fields of its pair hold text.
    b.Enabled(false);
}

void popup(PopupMenu& m, Place p) {
    // The rows are not set here: each menu's Open handler adds them.
    m.SetBounds(p.left, p.top, p.width, p.height);
    textStyle(m, 11);
    m.Visible(true);
    m.Enabled(true);
}

} // namespace

win_histView::win_histView() = default;
win_histView::~win_histView() = default;

void win_histView::Layout() {
    // The program's one menu bar serves every window, as an application-wide bar does: its Edit
    // items act on the dialog's fields, the only fields the program has.
    MenuBar(mbar_demo::shared());
    Title("Image Histogram");
    Width(512);
    Height(384);
    MinSize(64, 64);
    MaxSize(32000, 32000);
    Frame(3);
    // Only the tab control follows the window's edges, so a larger dialog would show nothing more.
    Resizeable(false);
    // Stays hidden until the engine sends "actv".
    Visible(false);
}

// Builds the three panels from the helpers above. A group box is made before its contents, because
// onPanel takes it as their parent, and the names and indices given here are those the handlers
// look up later.
void win_histView::CreateControls() {
    auto tab = addSingle<TabPanel>(*this, "tab_hist");
    tab->SetBounds(10, 15, 485, 325);
    tab->Panels({"Histogram", "Data", "Adjustments"});
    tab->SmallTabs(true);
    tab->Locks(true, true, true, true);
    textStyle(*tab, 11);
    tab->Visible(true);
    tab->Enabled(true);

    // Index 0 applies and index 1 cancels; btn_hist_Action relies on these numbers.
    auto apply = addMember<btn_hist>(*this, "btn_hist", 0);
    pushButton(*apply, {420, 350, 69, 20}, "Apply");
    apply->Default(true);

    auto cancel = addMember<btn_hist>(*this, "btn_hist", 1);
    pushButton(*cancel, {345, 350, 69, 20}, "Cancel");
    cancel->Cancel(true);

    // The "Histogram" panel.
    auto pmax = addSingle<StaticText>(*this, "fld_pmax");
    onPanel(*pmax, tab, kHistogram);
    // The pattern is only a placeholder, hidden until hist_plot writes the first number.
    label(*pmax, {20, 47, 100, 20}, "###,###,##0", 10, StaticText::AlignLeft, kPlain, kBlack, false);

    auto l0 = addMember<lbl_hist>(*this, "lbl_hist", 0);
    onPanel(*l0, tab, kHistogram);
    label(*l0, {16, 281, 10, 20}, "0", 10, StaticText::AlignCenter);

    auto l1 = addMember<lbl_hist>(*this, "lbl_hist", 1);
    onPanel(*l1, tab, kHistogram);
    label(*l1, {468, 281, 20, 20}, "255", 10, StaticText::AlignCenter);

    auto l2 = addMember<lbl_hist>(*this, "lbl_hist", 2);
    onPanel(*l2, tab, kHistogram);
    // 85 and 170 divide the range 0 to 255 into three equal parts, which the captions "Shadows",
    // "Midtones" and "Highlights" name.
    label(*l2, {175, 270, 20, 20}, "85", 10, StaticText::AlignCenter);

    auto l3 = addMember<lbl_hist>(*this, "lbl_hist", 3);
    onPanel(*l3, tab, kHistogram);
    label(*l3, {330, 270, 20, 20}, "170", 10, StaticText::AlignCenter);

    auto l4 = addMember<lbl_hist>(*this, "lbl_hist", 4);
    onPanel(*l4, tab, kHistogram);
    label(*l4, {65, 270, 75, 20}, "Shadows", 10, StaticText::AlignCenter, kBold | kUnderline,
          Color::RGB(128, 0, 0));

    auto l5 = addMember<lbl_hist>(*this, "lbl_hist", 5);
    onPanel(*l5, tab, kHistogram);
    label(*l5, {225, 270, 75, 20}, "Midtones", 10, StaticText::AlignCenter, kBold | kUnderline,
          Color::RGB(255, 0, 0));

    auto l6 = addMember<lbl_hist>(*this, "lbl_hist", 6);
    onPanel(*l6, tab, kHistogram);
    label(*l6, {375, 270, 75, 20}, "Highlights", 10, StaticText::AlignCenter, kBold | kUnderline,
          Color::RGB(255, 128, 0));

    auto l7 = addMember<lbl_hist>(*this, "lbl_hist", 7);
    onPanel(*l7, tab, kHistogram);
    label(*l7, {20, 305, 50, 20}, "Channels", 10, StaticText::AlignRight);

    // The ticks stand where the plot puts levels 0 and 255 in a canvas 465 pixels wide.
    for (int32_t i : {0, 1}) {
        auto tick = addMember<lne_hist>(*this, "lne_hist", i);
        onPanel(*tick, tab, kHistogram);
        // The canvas covers columns 20 to 484, so each tick stands one pixel in from its edge.
        // Moving or resizing the plot means changing these numbers too.
        int32_t x = i == 0 ? 21 : 483;
        tick->Points(x, 268, x, 283);
        tick->BorderWidth(1);
        tick->Visible(true);
    }

    auto channels = addSingle<PopupMenu>(*this, "pop_hist");
    onPanel(*channels, tab, kHistogram);
    popup(*channels, {80, 305, 125, 20});

    auto plot = addSingle<tvk_canvasCore>(*this, "cnv_hist");
    onPanel(*plot, tab, kHistogram);
    // The engine learns this size through getSize; the ticks above depend on it as well.
    plot->SetBounds(20, 70, 465, 195);
    plot->Visible(true);
    plot->Enabled(true);

    // The "Data" panel.
    auto minmax = addMember<grp_hist>(*this, "grp_hist", 0);
    onPanel(*minmax, tab, kData);
    group(*minmax, {20, 50, 460, 100}, "Pixel Minmax");

    auto d0 = addMember<lbl_data>(*this, "lbl_data", 0);
    onPanel(*d0, tab, kData, minmax);
    label(*d0, {30, 80, 100, 20}, "Minimum Level", 11, StaticText::AlignRight, kBold);

    auto d1 = addMember<lbl_data>(*this, "lbl_data", 1);
    onPanel(*d1, tab, kData, minmax);
    label(*d1, {30, 110, 100, 20}, "Maximum Level", 11, StaticText::AlignRight, kBold);

    auto d2 = addMember<lbl_data>(*this, "lbl_data", 2);
    onPanel(*d2, tab, kData, minmax);
    label(*d2, {230, 80, 100, 20}, "Total Pixels", 11, StaticText::AlignRight, kBold);

    auto m0 = addMember<fld_minmax>(*this, "fld_minmax", 0);
    onPanel(*m0, tab, kData, minmax);
    // Placeholder text, replaced by hist_stat with the first statistics; the same holds for the
    // other value fields on this panel.
    label(*m0, {140, 80, 50, 20}, "##0", 11, StaticText::AlignLeft);

    auto m1 = addMember<fld_minmax>(*this, "fld_minmax", 1);
    onPanel(*m1, tab, kData, minmax);
    label(*m1, {140, 110, 50, 20}, "##0", 11, StaticText::AlignLeft);

    auto m2 = addMember<fld_minmax>(*this, "fld_minmax", 2);
    onPanel(*m2, tab, kData, minmax);
    label(*m2, {342, 80, 125, 20}, "###,###,##0", 11, StaticText::AlignLeft);

    auto stats = addMember<grp_hist>(*this, "grp_hist", 1);
    onPanel(*stats, tab, kData);
    group(*stats, {20, 160, 460, 125}, "Pixel Statistics");

    auto d3 = addMember<lbl_data>(*this, "lbl_data", 3);
    onPanel(*d3, tab, kData, stats);
    label(*d3, {30, 190, 75, 20}, "Mean", 11, StaticText::AlignRight, kBold);

    auto d4 = addMember<lbl_data>(*this, "lbl_data", 4);
    onPanel(*d4, tab, kData, stats);
    label(*d4, {30, 220, 75, 20}, "Median", 11, StaticText::AlignRight, kBold);

    auto d5 = addMember<lbl_data>(*this, "lbl_data", 5);
    onPanel(*d5, tab, kData, stats);
    label(*d5, {30, 250, 75, 20}, "Mode", 11, StaticText::AlignRight, kBold);

    auto d6 = addMember<lbl_data>(*this, "lbl_data", 6);
    onPanel(*d6, tab, kData, stats);
    label(*d6, {165, 190, 25, 20}, "+/-", 11, StaticText::AlignCenter, kBold);

    // The value fields are numbered apart from their captions: field 1 is the deviation after
    // "+/-", so field 2 belongs to caption 4, "Median", and field 3 to caption 5, "Mode".
    auto s0 = addMember<fld_stats>(*this, "fld_stats", 0);
    onPanel(*s0, tab, kData, stats);
    label(*s0, {117, 190, 45, 20}, "##0.00", 11, StaticText::AlignCenter);

    auto s1 = addMember<fld_stats>(*this, "fld_stats", 1);
    onPanel(*s1, tab, kData, stats);
    label(*s1, {200, 190, 100, 20}, "###,##0.00# ###", 11, StaticText::AlignLeft);

    auto s2 = addMember<fld_stats>(*this, "fld_stats", 2);
    onPanel(*s2, tab, kData, stats);
    label(*s2, {117, 220, 45, 20}, "##0.00", 11, StaticText::AlignCenter);

    auto s3 = addMember<fld_stats>(*this, "fld_stats", 3);
    onPanel(*s3, tab, kData, stats);
    label(*s3, {117, 250, 45, 20}, "##0.00", 11, StaticText::AlignCenter);

    // The "Adjustments" panel.
    auto stretching = addMember<grp_hist>(*this, "grp_hist", 2);
    onPanel(*stretching, tab, kAdjustments);
    group(*stretching, {20, 50, 460, 125}, "Contrast Stretching");

    auto a0 = addMember<lbl_adj>(*this, "lbl_adj", 0);
    onPanel(*a0, tab, kAdjustments, stretching);
    label(*a0, {30, 75, 125, 20}, "Original Minimum", 11, StaticText::AlignRight, kBold);

    auto a1 = addMember<lbl_adj>(*this, "lbl_adj", 1);
    onPanel(*a1, tab, kAdjustments, stretching);
    label(*a1, {215, 75, 125, 20}, "Original Maximum", 11, StaticText::AlignRight, kBold);

    auto a2 = addMember<lbl_adj>(*this, "lbl_adj", 2);
    onPanel(*a2, tab, kAdjustments, stretching);
    label(*a2, {30, 100, 125, 20}, "Stretch by", 11, StaticText::AlignRight, kBold);

    auto a3 = addMember<lbl_adj>(*this, "lbl_adj", 3);
    onPanel(*a3, tab, kAdjustments, stretching);
    label(*a3, {30, 130, 125, 20}, "New Minimum", 11, StaticText::AlignRight, kBold);

    auto a4 = addMember<lbl_adj>(*this, "lbl_adj", 4);
    onPanel(*a4, tab, kAdjustments, stretching);
    label(*a4, {215, 130, 125, 20}, "New Maximum", 11, StaticText::AlignRight, kBold);

    // Both start as "##0": hist_stat fills them only while they still read so.
    auto o0 = addMember<fld_orig>(*this, "fld_orig", 0);
    onPanel(*o0, tab, kAdjustments, stretching);
    label(*o0, {165, 75, 50, 20}, "##0", 11, StaticText::AlignLeft);

    auto o1 = addMember<fld_orig>(*this, "fld_orig", 1);
    onPanel(*o1, tab, kAdjustments, stretching);
    label(*o1, {350, 75, 50, 20}, "##0", 11, StaticText::AlignLeft);

    auto stretchBy = addSingle<PopupMenu>(*this, "pop_stretch");
    onPanel(*stretchBy, tab, kAdjustments, stretching);
    popup(*stretchBy, {165, 100, 125, 20});

    // Index 0 is the new minimum and index 1 the new maximum; btn_adj_Action swaps them if they
    // are entered the other way round.
    auto e0 = addMember<fld_stretch>(*this, "fld_stretch", 0);
    onPanel(*e0, tab, kAdjustments, stretching);
    editField(*e0, {165, 130, 50, 22});

    auto e1 = addMember<fld_stretch>(*this, "fld_stretch", 1);
    onPanel(*e1, tab, kAdjustments, stretching);
    editField(*e1, {350, 130, 50, 22});

    // Index 0 stretches and index 1, further down, normalizes; btn_adj_Action picks the command by
    // this number.
    auto stretch = addMember<btn_adj>(*this, "btn_adj", 0);
    bevelSettings(*stretch, "Stretch");
    onPanel(*stretch, tab, kAdjustments, stretching);
    bevelPlace(*stretch, {405, 75, 60, 22});

    auto normalization = addMember<grp_hist>(*this, "grp_hist", 3);
    onPanel(*normalization, tab, kAdjustments);
    group(*normalization, {20, 180, 460, 65}, "Normalization");

    auto a5 = addMember<lbl_adj>(*this, "lbl_adj", 5);
    onPanel(*a5, tab, kAdjustments, normalization);
    label(*a5, {30, 210, 100, 20}, "New Minimum", 11, StaticText::AlignRight, kBold);

    auto a6 = addMember<lbl_adj>(*this, "lbl_adj", 6);
    onPanel(*a6, tab, kAdjustments, normalization);
    label(*a6, {215, 210, 100, 20}, "New Maximum", 11, StaticText::AlignRight, kBold);

    auto q0 = addMember<fld_equal>(*this, "fld_equal", 0);
    onPanel(*q0, tab, kAdjustments, normalization);
    editField(*q0, {140, 210, 50, 22});

    auto q1 = addMember<fld_equal>(*this, "fld_equal", 1);
    onPanel(*q1, tab, kAdjustments, normalization);
    editField(*q1, {325, 210, 50, 22});

    auto normalize = addMember<btn_adj>(*this, "btn_adj", 1);
    bevelSettings(*normalize, "Normalize");
    onPanel(*normalize, tab, kAdjustments, normalization);
    bevelPlace(*normalize, {400, 210, 65, 22});

    auto progress = addMember<grp_hist>(*this, "grp_hist", 4);
    onPanel(*progress, tab, kAdjustments);
    group(*progress, {20, 250, 460, 80}, "Progress");

    auto bar = addSingle<ProgressBar>(*this, "prg_adj");
    onPanel(*bar, tab, kAdjustments, progress);
    bar->SetBounds(30, 305, 430, 12);
    // Progress is reported as a percentage, so the value can go to the bar unchanged.
    bar->Maximum(100);
    // The bar and its message appear and vanish together, on the boolean reports that hist_prog
    // receives.
    bar->Visible(false);
    bar->Enabled(true);

    auto message = addSingle<StaticText>(*this, "fld_progress");
    onPanel(*message, tab, kAdjustments, progress);
    label(*message, {30, 280, 400, 20}, "<place progress message here>", 11, StaticText::AlignLeft, kPlain,
          kBlack, false);

    auto busy = addSingle<ChasingArrows>(*this, "prg_hist");
    busy->SetBounds(479, 7, 16, 16);
    // Visible from the start, in step with the locked state set by hist_init; the first "lock"
    // signal with false hides it.
    busy->Visible(true);
    busy->Enabled(true);

    Add(New<tmr_hist>(), "tmr_hist");
    auto timer = need<tmr_hist>(*this, "tmr_hist");
    // Off while the controls are built; hist_init sets the working period and starts it.
    timer->Mode(Timer::ModeOff);
    timer->Period(1000);

    // The handlers, last, in the order of the children.
    apply->Action.Bind([this] { btn_hist_Action(0); });
    cancel->Action.Bind([this] { btn_hist_Action(1); });
    channels->Open.Bind(this, &win_histView::pop_hist_Open);
    channels->Change.Bind(this, &win_histView::pop_hist_Change);
    stretchBy->Open.Bind(this, &win_histView::pop_stretch_Open);
    // The framework's event carries no index, so each lambda supplies the one of its member.
    e0->TextChange.Bind([this] { fld_stretch_TextChange(0); });
    e1->TextChange.Bind([this] { fld_stretch_TextChange(1); });
    stretch->Action.Bind([this] { btn_adj_Action(0); });
    q0->TextChange.Bind([this] { fld_equal_TextChange(0); });
    q1->TextChange.Bind([this] { fld_equal_TextChange(1); });
    normalize->Action.Bind([this] { btn_adj_Action(1); });
    timer->Action.Bind(this, &win_histView::tmr_hist_Action);
}

void win_histView::Open() {
    hist_init();
}

// Puts the dialog in its starting state: first tab, locked, timer running. The lock stays until
// the engine sends "lock" with false, so a command given before that is dropped.
void win_histView::hist_init() {
    need<TabPanel>(*this, "tab_hist")->Value(0);
    pLck = true;
    auto timer = need<tmr_hist>(*this, "tmr_hist");
    // Half a second is also the longest the buttons normally lag behind a change of the engine's
    // state.
    timer->Period(500);
    timer->Mode(Timer::ModeMultiple);
}

// The engine's entry to the dialog, used from its worker thread; UiCall carries the whole body to
// the UI thread. The lambda holds code and arg by reference, so it must have finished before this
// method returns. Unknown codes are ignored.
void win_histView::signal(const std::string& code, const Variant& arg) {
    UiCall([&] {
        // Tested before the null check, because closing needs no argument and would otherwise be
        // ignored.
        if (SameText(code, "clos")) {
            Close();
            return;
        }
        if (arg.IsNil()) return;
        if (SameText(code, "actv")) {
            Show();
            // From here on hist_signal has an engine to send to and the timer has a state to poll.
            pFSM = arg.As<tvk_histCore>();
        } else if (SameText(code, "plot")) {
            hist_plot(arg);
        } else if (SameText(code, "prgb")) {
            hist_prog(arg);
        } else if (SameText(code, "lock")) {
            // One flag drives both the arrows and the gate in hist_signal, so commands are refused
            // exactly while pLck is set, whatever the timer last enabled.
            pLck = arg.AsBoolean();
            auto busy = need<ChasingArrows>(*this, "prg_hist");
            busy->Visible(pLck);
            busy->Refresh();
        } else if (SameText(code, "stat")) {
            hist_stat(arg);
        }
    });
}

// Reads the plot's size on the UI thread and returns it in a new dictionary, so the caller on the
// worker never touches the control itself.
Ref<Dictionary> win_histView::getSize() {
    return UiCall([&] {
        auto size = New<Dictionary>();
        auto plot = need<tvk_canvasCore>(*this, "cnv_hist");
        size->Value("wdth", plot->Width());
        size->Value("hegt", plot->Height());
        return size;
    });
}

void win_histView::hist_signal(const std::string& code, const Variant& arg) {
    // A refused command is lost, not kept for later. The "stop" signals sent on closing bypass
    // this test, since closing must work while the dialog is locked.
    if (pFSM && !pLck) pFSM->signal(code, arg);
}

// Brings back an open dialog, also one hidden by CancelClose. Clearing pCls matters as much as
// showing it: otherwise the timer would go on sending "stop" and end the new analysis.
void win_histView::hist_front() {
    if (!IsOpen()) return;
    pCls = false;
    Show();
}

void win_histView::hist_plot(const Variant& arg) {
    try {
        if (arg.IsNil()) return;
        auto record = arg.As<Dictionary>();
        if (!record) return;
        auto picture = record->Value("hist").As<Picture>();
        // Here "maxv" is the number shown above the plot; in the record read by hist_stat the same
        // key holds the highest level.
        int32_t count = record->Value("maxv").AsInteger();
        // Each new plot returns the user to the first tab, also after an adjustment started from
        // the third.
        need<TabPanel>(*this, "tab_hist")->Value(0);
        auto pmax = need<StaticText>(*this, "fld_pmax");
        // The doubled backslash puts a single one in the pattern, which marks the blank after it
        // as literal text between the groups of three digits.
        pmax->Text(Format(double(count), "###\\ ###\\ ##0"));
        pmax->Visible(true);
        auto plot = need<tvk_canvasCore>(*this, "cnv_hist");
        plot->signal("show", picture);
        plot->Refresh();
    } catch (...) {
        // The exception ends here, after telling the user, and does not travel back through signal
        // to the engine.
        Beep();
        MsgBox("win_histView:hist_plot:EXCEPTION");
    }
}

// Writes one statistics record into the "Data" panel and, the first time only, copies the lowest
// and highest level to the "Original" fields. Later records leave those two alone, so the range
// btn_adj_Action sends as "omin" and "omax" stays that of the first statistics.
void win_histView::hist_stat(const Variant& arg) {
    try {
        if (arg.IsNil()) return;
        auto record = arg.As<Dictionary>();
        if (!record || record->Count() == 0) return;

        auto text = Format(double(record->Value("minv").AsInteger()), "##0");
        need<fld_minmax>(*this, "fld_minmax", 0)->Text(text);
        auto origMin = need<fld_orig>(*this, "fld_orig", 0);
        // The placeholder doubles as a "not filled yet" mark. A formatted level is made of digits
        // and never equals it, but a change to the text in CreateControls must be repeated here.
        if (origMin->Text() == "##0") origMin->Text(text);

        text = Format(double(record->Value("maxv").AsInteger()), "##0");
        need<fld_minmax>(*this, "fld_minmax", 1)->Text(text);
        auto origMax = need<fld_orig>(*this, "fld_orig", 1);
        if (origMax->Text() == "##0") origMax->Text(text);

        need<fld_minmax>(*this, "fld_minmax", 2)
            ->Text(Format(double(record->Value("totv").AsInteger()), "###\\ ###\\ ##0"));
        // The mean arrives as a whole number and the median as a whole or a half, so a median
        // between levels 20 and 41 is 30.5 and shows as 30.50.
        need<fld_stats>(*this, "fld_stats", 0)->Text(Format(record->Value("mean").AsDouble(), "##0.00"));
        need<fld_stats>(*this, "fld_stats", 2)->Text(Format(record->Value("midv").AsDouble(), "##0.00"));
        need<fld_stats>(*this, "fld_stats", 3)
            ->Text(Format(double(record->Value("mode").AsInteger()), "##0"));
        need<fld_stats>(*this, "fld_stats", 1)
            ->Text(Format(record->Value("sdev").AsDouble(), "##0.00#\\ ###"));
    } catch (...) {
        // A record that cannot be shown leaves the fields as far as they got.
    }
}

// One code carries three kinds of report, told apart by the type of the argument: an integer moves
// the bar, a string replaces the message, a boolean shows or hides both. A picture walk sends
// true, then a text and a percentage every 25 rows, then false. For 384 rows the last report comes
// at row 375, about 98 percent, so the bar need not reach its end before it is hidden.
void win_histView::hist_prog(const Variant& arg) {
    auto bar = need<ProgressBar>(*this, "prg_adj");
    auto message = need<StaticText>(*this, "fld_progress");
    if (arg.IsInteger()) bar->Value(arg.AsInteger());
    if (arg.IsString()) message->Text(arg.AsString());
    if (arg.IsBoolean()) {
        bar->Visible(arg.AsBoolean());
        message->Visible(arg.AsBoolean());
    }
    // The progress shows at the event loop's next pass, which the worker never holds up. A
    // forced repaint of the whole dialog would redraw the plot for every report, often enough to
    // stall the UI thread during a large picture's walk.
    bar->Refresh();
    message->Refresh();
}

// Enables each adjustment button when both of its fields hold text. Only the length is tested, so
// text that is no number counts as filled too; the conversion happens in btn_adj_Action. Both
// pairs are checked on each call, whichever field changed.
void win_histView::hist_chck() {
    auto filled = [this](const std::string& name) {
        return Len(need<EditField>(*this, name, 0)->Text()) != 0 &&
               Len(need<EditField>(*this, name, 1)->Text()) != 0;
    };
    bool stretchReady = filled("fld_stretch");
    bool normalizeReady = filled("fld_equal");
    need<btn_adj>(*this, "btn_adj", 0)->Enabled(stretchReady);
    need<btn_adj>(*this, "btn_adj", 1)->Enabled(normalizeReady);
}

// Turns the selected row into the engine's channel name. The numbers are the rows added by
// pop_hist_Open, where the separator takes row 1, so the colours start at 2. The default covers
// "Value", the separator and no selection.
std::string win_histView::hist_chan() const {
    switch (need<PopupMenu>(*this, "pop_hist")->ListIndex()) {
    case 2:
        return "kred";
    case 3:
        return "kgrn";
    case 4:
        return "kblu";
    default:
        return "khsb";
    }
}

void win_histView::btn_hist_Action(int32_t index) {
    // Both buttons go through hist_signal, so a click during a locked step has no effect.
    if (index == 0) hist_signal("updt", nullptr);
    if (index == 1) hist_signal("stop", nullptr);
}

void win_histView::pop_hist_Open() {
    auto channels = need<PopupMenu>(*this, "pop_hist");
    channels->AddRow("Value");
    // The separator counts as a row; removing it would shift the colours and break the numbers in
    // hist_chan.
    channels->AddRow("-");
    channels->AddRow("Red");
    channels->AddRow("Green");
    channels->AddRow("Blue");
    // If this selection raises Change, the "plot" request goes nowhere, because the engine is not
    // known before "actv".
    channels->ListIndex(0);
}

void win_histView::pop_hist_Change() {
    hist_signal("plot", hist_chan());
}

void win_histView::pop_stretch_Open() {
    auto stretchBy = need<PopupMenu>(*this, "pop_stretch");
    stretchBy->AddRow("by value");
    // Row 1 is the one btn_adj_Action tests for; any other selection stretches by value.
    stretchBy->AddRow("by percentile");
    stretchBy->ListIndex(0);
}

// The index is not needed, as hist_chck looks at both fields of both pairs.
void win_histView::fld_stretch_TextChange(int32_t) {
    hist_chck();
}

void win_histView::fld_equal_TextChange(int32_t) {
    hist_chck();
}

// Gathers one adjustment request from the fields and sends it to the engine: the limits, the
// channel and the original range in one dictionary, under the command chosen by the button. The
// values are read once here, so later typing does not alter a request already sent.
void win_histView::btn_adj_Action(int32_t index) {
    auto request = New<Dictionary>();
    auto number = [this](const std::string& name, int32_t i) {
        return ToInteger(Val(need<EditField>(*this, name, i)->Text()));
    };
    // Only lo is floored and only hi is capped; their order is settled afterwards.
    int32_t lo = 0, hi = 0;
    std::string command;
    if (index == 0) {
        lo = number("fld_stretch", 0);
        hi = number("fld_stretch", 1);
        if (need<PopupMenu>(*this, "pop_stretch")->ListIndex() == 1) {
            request->Value("type", "pcnt");
            // Limits in percent of the level range: 20 and 80 become levels 51 and 204 in
            // stretch_byPer, which maps 51 to 0, 204 to 255 and everything outside to the nearer
            // end.
            lo = std::max(0, lo);
            hi = std::min(100, hi);
        } else {
            request->Value("type", "valu");
            // Here the limits are levels themselves, hence 255 and not 100 as the cap.
            lo = std::max(0, lo);
            hi = std::min(255, hi);
        }
        // Handled by stretch_proc, which passes every other code on, "pequ" included.
        command = "ptug";
    } else if (index == 1) {
        lo = std::max(0, number("fld_equal", 0));
        hi = std::min(255, number("fld_equal", 1));
        command = "pequ";
    } else {
        return;
    }
    // Entering 200 and 50 sends 50 as "minv" and 200 as "maxv", so the target range never runs
    // backwards and a stretch cannot invert the picture.
    request->Value("minv", double(std::min(lo, hi)));
    request->Value("maxv", double(std::max(lo, hi)));
    std::string chan = hist_chan();
    // The source range of a stretch by value. With 50 and 200 here and new limits 0 and 255, level
    // 50 goes to 0, level 200 to 255, and level 125 to 75 * 255 / 150 = 127.5 before it is made a
    // whole number.
    request->Value("omin", Val(need<fld_orig>(*this, "fld_orig", 0)->Text()));
    request->Value("omax", Val(need<fld_orig>(*this, "fld_orig", 1)->Text()));
    request->Value("chan", chan);
    hist_signal(command, request);
}

// Runs every half second on the UI thread and sets the controls from the engine's state, so the
// worker never has to enable or disable them itself.
void win_histView::tmr_hist_Action() {
    // A step that ran when the frame was closed may have overwritten that "stop"; repeat it until
    // the engine's end step closes the dialog.
    if (pCls && pFSM) pFSM->signal("stop", nullptr);

    // Without an engine the tabs and "Cancel" are disabled, and "Apply" keeps the disabled state
    // it was built with.
    bool ready = pFSM != nullptr;
    if (ready) {
        ready = pFSM->isIdle();
        // "Apply" needs an adjusted picture as well as an idle engine; "Cancel" needs only the
        // idle engine.
        need<btn_hist>(*this, "btn_hist", 0)->Enabled(ready && pFSM->hasModified());
    }
    need<TabPanel>(*this, "tab_hist")->Enabled(ready);
    need<btn_hist>(*this, "btn_hist", 1)->Enabled(ready);
}

bool win_histView::CancelClose() {
    // Closing by the frame acts as "Cancel", also while locked: the engine's end step closes the
    // dialog and drops it, so the next "Analyze" builds a new one. Until then the dialog hides.
    if (!pFSM) return false;
    // Set before the signal, so that the timer repeats "stop" should this one be lost.
    pCls = true;
    Visible(false);
    pFSM->signal("stop", nullptr);
    // True keeps the window open for now; it is only hidden and still receives the engine's
    // signals until "clos" arrives.
    return true;
}

void win_histView::Closed() {
    pCls = false;
    // Uses Find and not need, so a missing timer does not throw while the window is closing. Once
    // off, the timer no longer polls the engine for a closed dialog.
    if (auto timer = Find<tmr_hist>("tmr_hist")) timer->Mode(Timer::ModeOff);
}
