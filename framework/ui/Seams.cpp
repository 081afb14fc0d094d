/*
 * Holds one handler per seam behind a single mutex. The getters return copies made under the lock,
 * so a caller runs its handler after the lock is released; a handler may then install another one
 * without deadlock, and a replacement does not destroy the copy in use.
 */
#include "ui/Seams.h"

#include "ui/SeamsPrivate.h"

#include <mutex>

namespace seams {
namespace {
std::mutex m;
std::function<void(const std::string&)> msgBox;
std::function<void()> beep;
std::function<Ref<FolderItem>(const OpenFileRequest&)> openFile;
} // namespace

void SetMsgBox(std::function<void(const std::string& text)> handler) {
    std::lock_guard<std::mutex> lock(m);
    msgBox = std::move(handler);
}
void SetBeep(std::function<void()> handler) {
    std::lock_guard<std::mutex> lock(m);
    beep = std::move(handler);
}
void SetOpenFile(std::function<Ref<FolderItem>(const OpenFileRequest&)> handler) {
    std::lock_guard<std::mutex> lock(m);
    openFile = std::move(handler);
}
void ResetAll() {
    // A copy fetched before the reset still calls the old handler.
    std::lock_guard<std::mutex> lock(m);
    msgBox = nullptr;
    beep = nullptr;
    openFile = nullptr;
}

std::function<void(const std::string&)> CurrentMsgBox() {
    std::lock_guard<std::mutex> lock(m);
    return msgBox;
}
std::function<void()> CurrentBeep() {
    std::lock_guard<std::mutex> lock(m);
    return beep;
}
std::function<Ref<FolderItem>(const OpenFileRequest&)> CurrentOpenFile() {
    std::lock_guard<std::mutex> lock(m);
    return openFile;
}

} // namespace seams
