#pragma once

#include "core/Object.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class BinaryStream;
class TextInputStream;
class TextOutputStream;
class Picture;

// A reference to a file or folder, which need not exist.
class FolderItem : public Object {
public:
    explicit FolderItem(std::string path);

    // The full native path.
    const std::string& NativePath() const { return path_; }
    std::string Name() const;
    // The enclosing folder; nil at the root.
    Ref<FolderItem> Parent() const;
    bool Exists() const;
    // A dot-file is invisible.
    bool Visible() const;
    bool Directory() const;
    // "PNGf" when the file's content is PNG (the shared MIME database reads it); empty otherwise.
    std::string MacType() const;

    // A folder's items, numbered from 1, in a stable order on every filesystem: by name
    // ignoring case, ties broken by the exact name. Count is 0 for a file or a missing folder.
    int32_t Count() const;
    // Item i (1..Count); nil when there is no such item (the folder changed since its count).
    Ref<FolderItem> Item(int32_t i) const;
    // The child of that name, whether or not it exists.
    Ref<FolderItem> Child(const std::string& name) const;

    // Whole-file text input; nil when the file cannot be opened.
    Ref<TextInputStream> OpenAsTextFile() const;
    // Byte stream over the file; nil when it cannot be opened.
    Ref<BinaryStream> OpenAsBinaryFile(bool readWrite = false) const;
    // Creates a new file exclusively (mode 0600): nil when the name already exists, so a
    // planted link cannot redirect the write. fileType is a registered file type's name or empty.
    Ref<BinaryStream> CreateBinaryFile(const std::string& fileType = {}) const;
    // A text file that replaces this one atomically on Close: written to a sibling temporary
    // file, flushed and renamed into place, keeping the old file's permissions, so the old file
    // survives any failure whole. Nil when the folder cannot take the file.
    Ref<TextOutputStream> CreateTextFile() const;

    // The picture in the file, any format Qt reads here; nil when it holds no readable picture
    // or claims more than NewPicture's limits.
    Ref<Picture> OpenAsPicture() const;
    // The framework's own picture saving; format 0 is its default format (PNG through Qt's own
    // writer, colour only). Answers whether it succeeded.
    bool SaveAsPicture(const Ref<Picture>& picture, int32_t format = 0) const;

    // Deletes the file or empty folder; answers whether it is gone.
    bool Delete() const;

private:
    std::string path_;
    // The names Count last listed, in Item order, so that Item(1..Count) costs no rescan.
    mutable std::mutex listingLock_;
    mutable std::shared_ptr<const std::vector<std::string>> listing_;
};

// The system's temporary folder: TMPDIR, else /tmp.
Ref<FolderItem> TemporaryFolder();
// A reference from a path: an absolute path as it stands; a bare or relative name (path type 0)
// resolves in the program's own folder.
Ref<FolderItem> GetFolderItem(const std::string& path, int32_t pathType = 0);
