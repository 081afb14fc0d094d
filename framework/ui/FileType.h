#pragma once

#include "core/Object.h"

#include <string>
#include <vector>

// A file type registered by name. Releasing the object withdraws its registration.
class FileType : public Object {
public:
    ~FileType() override;
    void Name(const std::string& n) { name_ = n; }
    const std::string& Name() const { return name_; }
    // Extensions such as ".xml, .txt".
    void Extensions(const std::string& e) { extensions_ = e; }
    const std::string& Extensions() const { return extensions_; }
    void MacType(const std::string& t) { macType_ = t; }
    const std::string& MacType() const { return macType_; }
    void MacCreator(const std::string& c) { macCreator_ = c; }
    const std::string& MacCreator() const { return macCreator_; }
    // The extensions as a list (".xml", ".txt").
    std::vector<std::string> ExtensionList() const;

    // Registers the type under its name, once.
    void Register();

private:
    std::string name_, extensions_, macType_, macCreator_;
    bool registered_ = false;
};

// The registered type of that name; nil when none.
Ref<FileType> FindFileType(const std::string& name);
