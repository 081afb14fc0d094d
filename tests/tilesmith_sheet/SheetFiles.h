#pragma once

#include "core/Object.h"

#include <cstdint>
#include <string>
#include <vector>

class Picture;

// Packed sheet documents made and taken apart by hand, independently of the writer, so that the
// reader is tested against the file format itself and the writer's output is checked geometrically.
namespace sheetfiles {

struct IconPlace {
    std::string name;
    int32_t x, y, width, height;
};

// The Base64 text of the sheet saved as PNG, in lines of 76 characters.
std::string Payload(const Ref<Picture>& sheet);
// A document: root, gridpicture holding payload as CDATA, then one icon per place.
std::string Document(const std::string& payload, const std::vector<IconPlace>& icons);
// A sheet holding the pictures and, at maskX[i], their masks as grey levels, laid out as given.
Ref<Picture> ComposeSheet(int32_t width, int32_t height, const std::vector<Ref<Picture>>& pictures,
                          const std::vector<IconPlace>& places, const std::vector<int32_t>& maskX);

// What a written document holds: the decoded sheet (nil when it is no picture), the icons in
// document order, and the CDATA text as stored.
struct Parsed {
    Ref<Picture> sheet;
    std::vector<IconPlace> icons;
    std::string payload;
    std::string rootName, sheetName, payloadKind;
};
Parsed Parse(const std::string& documentText);

// The names of the temporary sheet files left in folder.
std::vector<std::string> TempPictures(const std::string& folder);

} // namespace sheetfiles
