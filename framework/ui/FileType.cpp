#include "ui/FileType.h"

#include <map>
#include <mutex>

namespace {
// The registry by name; entries are withdrawn by the type's destructor.
struct Registry {
    std::mutex m;
    // Owned: the type lives in a Ref, so a type whose Ref is going is no longer handed out.
    std::map<std::string, std::pair<FileType*, bool>> types;
};
Registry& Types() {
    static auto* r = new Registry;
    return *r;
}
} // namespace

FileType::~FileType() {
    if (!registered_) return;
    auto& r = Types();
    std::lock_guard<std::mutex> lock(r.m);
    auto it = r.types.find(name_);
    if (it != r.types.end() && it->second.first == this) r.types.erase(it);
}

std::vector<std::string> FileType::ExtensionList() const {
    std::vector<std::string> list;
    std::size_t start = 0;
    while (start <= extensions_.size()) {
        std::size_t end = extensions_.find_first_of(",;", start);
        if (end == std::string::npos) end = extensions_.size();
        std::string part = extensions_.substr(start, end - start);
        std::size_t a = part.find_first_not_of(" \t"), b = part.find_last_not_of(" \t");
        if (a != std::string::npos) list.push_back(part.substr(a, b - a + 1));
        start = end + 1;
    }
    return list;
}

void FileType::Register() {
    if (registered_) return;
    auto& r = Types();
    std::lock_guard<std::mutex> lock(r.m);
    r.types[name_] = {this, !weak_from_this().expired()};
    registered_ = true;
}

Ref<FileType> FindFileType(const std::string& name) {
    auto& r = Types();
    std::lock_guard<std::mutex> lock(r.m);
    auto it = r.types.find(name);
    if (it == r.types.end()) return nullptr;
    auto [type, owned] = it->second;
    if (owned) return std::dynamic_pointer_cast<FileType>(type->weak_from_this().lock());
    // A type that no Ref owns (a plain global): answered without taking ownership.
    return Ref<FileType>(type, [](FileType*) {});
}
