/*
 * Supplies the engine tests with a dialog that stores what it is sent, a window holding the source
 * canvas, and a fixture that ties both to an engine. A test shows a picture, sends a command,
 * waits until the engine idles or is done, and then reads the dialog's records. Calls can arrive
 * on another thread while the test reads, so the records are guarded by one mutex and handed out
 * as copies.
 */
#include "EngineTestSupport.h"

#include "TestSupport.h"

namespace enginetest {

void RecordingDialog::signal(const std::string& code, const Variant& arg) {
    std::lock_guard<std::mutex> lock(m_);
    calls_.push_back({code, arg});
}

// The plot canvas of the real dialog is 465 x 195.
Ref<Dictionary> RecordingDialog::getSize() {
    auto d = New<Dictionary>();
    d->Value("wdth", 465);
    d->Value("hegt", 195);
    return d;
}

void RecordingDialog::Left(int32_t v) {
    std::lock_guard<std::mutex> lock(m_);
    left_ = v;
}

void RecordingDialog::Top(int32_t v) {
    std::lock_guard<std::mutex> lock(m_);
    top_ = v;
}

std::vector<RecordingDialog::Call> RecordingDialog::Calls() const {
    std::lock_guard<std::mutex> lock(m_);
    return calls_;
}

std::vector<RecordingDialog::Call> RecordingDialog::CallsFrom(std::size_t from) const {
    std::lock_guard<std::mutex> lock(m_);
    // Must come before the iterator is formed, as one past the end would be invalid. A mark equal
    // to the count gives an empty list.
    if (from >= calls_.size()) return {};
    return {calls_.begin() + std::ptrdiff_t(from), calls_.end()};
}

std::size_t RecordingDialog::Count() const {
    std::lock_guard<std::mutex> lock(m_);
    return calls_.size();
}

std::vector<RecordingDialog::Call> RecordingDialog::Find(const std::string& code, std::size_t from) const {
    std::vector<Call> found;
    // CallsFrom locks and returns a copy, so no lock is taken here; m_ is not recursive and must
    // not be locked twice by one thread.
    for (auto& c : CallsFrom(from))
        if (c.code == code) found.push_back(c);
    return found;
}

int32_t RecordingDialog::LeftSet() const {
    std::lock_guard<std::mutex> lock(m_);
    return left_;
}

int32_t RecordingDialog::TopSet() const {
    std::lock_guard<std::mutex> lock(m_);
    return top_;
}

void RecordingDialog::Forget() {
    std::lock_guard<std::mutex> lock(m_);
    calls_.clear();
}

void SourceWindow::Layout() {
    Title("Source");
    Width(560);
    Height(450);
}

void SourceWindow::CreateControls() {
    canvas = New<tvk_canvasCore>();
    canvas->SetBounds(20, 20, 512, 384);
    Add(canvas, "cnv_demo");
}

void EngineFixture::SetUp() {
    window = NewWindow<SourceWindow>();
    window->Show();
    engine = New<ProbeEngine>();
    engine->setCanvas(window->canvas);
    engine->setDialogFactory([this]() -> Ref<tvk_histDialog> {
        // Returns before the count, so dialogsMade tells how many dialogs really came into being.
        if (factoryAnswersNil) return nullptr;
        ++dialogsMade;
        auto made = std::make_shared<RecordingDialog>();
        std::lock_guard<std::mutex> lock(dialogMtx_);
        dialog_ = made;
        return made;
    });
}

void EngineFixture::TearDown() {
    // The engine must stand still first, or it could record new calls after Forget() has emptied
    // the list and so keep itself alive.
    StopAndWait();
    if (auto d = Dialog()) d->Forget();
    engine.reset();
    window->Close();
    window.reset();
}

Ref<RecordingDialog> EngineFixture::Dialog() const {
    std::lock_guard<std::mutex> lock(dialogMtx_);
    return dialog_;
}

void EngineFixture::Show(const Ref<Picture>& picture) {
    window->canvas->signal("show", picture);
}

void EngineFixture::Analyze() {
    Command("hist", nullptr);
}

void EngineFixture::Command(const std::string& code, const Variant& arg) {
    engine->signal(code, arg);
    // A fatal assertion leaves just this helper; the calling test goes on after a timeout.
    ASSERT_TRUE(WaitIdleCode()) << "the engine did not idle after " << code;
}

// Every step writes its follow-up as its last act, so once "idle" is in the slot the chain that
// the command started has sent all it sends.
bool EngineFixture::WaitIdleCode() {
    // The second condition covers a failed step: it empties the slot and ends the run, so "idle"
    // would not appear.
    return testsupport::WaitFor([&] { return engine->fsm_signal() == "idle" || engine->isDone(); });
}

void EngineFixture::StopAndWait() {
    if (!engine) return;
    if (!engine->isDone()) engine->signal("stop", nullptr);
    // The done flag and the end of the thread are separate conditions, and tear-down needs both.
    testsupport::WaitFor([&] { return engine->isDone() && !engine->IsRunning(); });
}

Ref<Dictionary> Request(const std::vector<std::pair<std::string, Variant>>& entries) {
    auto d = New<Dictionary>();
    for (auto& [key, value] : entries) d->Value(key, value);
    return d;
}

Ref<Picture> Plain(int32_t w, int32_t h, Color c) {
    return testsupport::MakePicture(w, h, [c](int32_t, int32_t) { return c; });
}

} // namespace enginetest
