#pragma once

#include "core/Object.h"

#include <cstdint>
#include <string>

class Dictionary;
class FolderItem;
class Picture;

// Reads a packed sheet document and serves its pictures, masks restored, by name or position.
// It never shows anything: failures are left in lastError (0 none, 1 file missing or unreadable,
// 2 XML error, 3 temporary file not creatable, 4 empty text, 5 other failure while reading,
// 7 no such picture or not initialised) and unserved requests get defaultPicture.
class pictureUnpackerClass : public Object {
public:
    explicit pictureUnpackerClass(const Ref<FolderItem>& f);
    explicit pictureUnpackerClass(const std::string& s);

    bool initialized = false;
    Ref<Dictionary> ppPictureDB;
    Ref<Picture> defaultPicture;
    int32_t lastError = 0;

    Ref<Picture> binaryToPicture(const std::string& s);
    void init(const std::string& s);
    int32_t pictureCount() const;
    std::string pictureName(int32_t i) const;
    Ref<Picture> returnPicture(const std::string& name);
    Ref<Picture> returnPicture(int32_t i);
    void buildDefaultPicture();
};
