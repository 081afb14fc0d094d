/*
 * Writes and reads the sheet format with plain library calls. ComposeSheet lays pictures and masks
 * on one picture, Payload turns that into Base64 text and Document wraps the text in XML, while
 * Parse goes the other way. In both directions the PNG data passes through a file in a Sandbox.
 * TempPictures stands apart and only looks at file names.
 */
#include "SheetFiles.h"

#include "TestSupport.h"

#include "files/FolderItem.h"
#include "graphics/Picture.h"
#include "graphics/RGBSurface.h"
#include "plugins/Base64.h"
#include "plugins/Png.h"
#include "plugins/XmlDocument.h"

#include <filesystem>

namespace sheetfiles {

// An empty string means the picture could not be saved.
std::string Payload(const Ref<Picture>& sheet) {
    testsupport::Sandbox box;
    auto file = New<FolderItem>(box.PathOf("sheet.png"));
    if (!SavePicture(file, sheet)) return {};
    return EncodeBase64(testsupport::Sandbox::ReadFile(file->NativePath()), 76);
}

std::string Document(const std::string& payload, const std::vector<IconPlace>& icons) {
    auto doc = New<XmlDocument>();
    auto root = doc->AppendChild(doc->CreateElement("root"));
    root->AppendChild(doc->CreateElement("gridpicture"))->AppendChild(doc->CreateCDATASection(payload));
    for (const auto& icon : icons) {
        auto e = root->AppendChild(doc->CreateElement("icon"));
        e->SetAttribute("name", icon.name);
        e->SetAttribute("xpos", std::to_string(icon.x));
        e->SetAttribute("ypos", std::to_string(icon.y));
        e->SetAttribute("width", std::to_string(icon.width));
        e->SetAttribute("height", std::to_string(icon.height));
    }
    return doc->ToString();
}

// The three lists are matched by index and no length is checked, so places and maskX need an entry
// for each picture. With a place at (0, 10) and maskX 32, source pixel (3, 5) lands at (3, 15) and
// its mask value at (35, 15).
Ref<Picture> ComposeSheet(int32_t width, int32_t height, const std::vector<Ref<Picture>>& pictures,
                          const std::vector<IconPlace>& places, const std::vector<int32_t>& maskX) {
    auto sheet = NewPicture(width, height, 32);
    auto* s = sheet->RGBSurface();
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const auto& p = pictures[i];
        auto mask = p->Mask(false);
        for (int32_t y = 0; y < p->Height(); ++y)
            for (int32_t x = 0; x < p->Width(); ++x) {
                s->Pixel(places[i].x + x, places[i].y + y, p->RGBSurface()->Pixel(x, y));
                // A picture without a mask gets the default Color over its whole mask area.
                s->Pixel(maskX[i] + x, places[i].y + y, mask ? mask->RGBSurface()->Pixel(x, y) : Color());
            }
    }
    return sheet;
}

// Stops at the first missing node and returns what was filled so far.
Parsed Parse(const std::string& documentText) {
    Parsed out;
    auto doc = New<XmlDocument>();
    doc->LoadXml(documentText);
    auto root = doc->FirstChild();
    if (!root) return out;
    out.rootName = root->Name();
    auto sheetNode = root->FirstChild();
    if (!sheetNode) return out;
    out.sheetName = sheetNode->Name();
    if (auto payload = sheetNode->FirstChild()) {
        out.payloadKind = payload->Name();
        out.payload = payload->Value();
        testsupport::Sandbox box;
        std::string path = box.WriteFile("sheet.png", DecodeBase64(out.payload));
        out.sheet = New<FolderItem>(path)->OpenAsPicture();
    }
    // Child 0 is the sheet node read above.
    for (int32_t i = 1; i < root->ChildCount(); ++i) {
        auto node = root->Child(i);
        if (node->Name() != "icon") continue;
        // std::stoi throws when an attribute does not begin with a number.
        out.icons.push_back({node->GetAttribute("name"), std::stoi(node->GetAttribute("xpos")),
                             std::stoi(node->GetAttribute("ypos")), std::stoi(node->GetAttribute("width")),
                             std::stoi(node->GetAttribute("height"))});
    }
    return out;
}

std::vector<std::string> TempPictures(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // With ec, a folder that cannot be opened gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        if (name.rfind("temppicture", 0) == 0) names.push_back(name);
    }
    return names;
}

} // namespace sheetfiles
