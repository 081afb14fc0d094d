#include "pictureUnpackerClass.h"

#include "core/Dictionary.h"
#include "core/Exceptions.h"
#include "core/Strings.h"
#include "files/BinaryStream.h"
#include "files/FolderItem.h"
#include "files/TextInputStream.h"
#include "graphics/Graphics.h"
#include "graphics/Picture.h"
#include "plugins/Base64.h"
#include "plugins/XmlDocument.h"
#include "plugins/XmlNode.h"
#include "ui/Yield.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace {

// One icon element as read, before its picture is cut.
struct IconEntry {
    std::string name;
    int32_t x, y, w, h;
};

// Copies the w x h rectangle of src at (sx, sy) to (0, 0) of dst, row by row; the parts of the
// rectangle outside src leave dst as it was.
void cutRect(const Picture& src, int32_t sx, int32_t sy, int32_t w, int32_t h, Picture& dst) {
    int64_t x0 = std::max<int64_t>(sx, 0), y0 = std::max<int64_t>(sy, 0);
    int64_t x1 = std::min<int64_t>(int64_t(sx) + w, src.Width());
    int64_t y1 = std::min<int64_t>(int64_t(sy) + h, src.Height());
    if (x0 >= x1 || y0 >= y1) return;
    for (int64_t y = y0; y < y1; ++y)
        std::memcpy(dst.Scanline(int32_t(y - sy)) + (x0 - sx), src.Scanline(int32_t(y)) + x0,
                    std::size_t(x1 - x0) * sizeof(uint32_t));
}

} // namespace

pictureUnpackerClass::pictureUnpackerClass(const Ref<FolderItem>& f) {
    lastError = 0;
    buildDefaultPicture();
    if (!f || !f->Exists()) {
        lastError = 1;
        return;
    }
    auto stream = f->OpenAsTextFile();
    if (!stream) {
        lastError = 1;
        return;
    }
    init(stream->ReadAll());
}

pictureUnpackerClass::pictureUnpackerClass(const std::string& s) {
    buildDefaultPicture();
    init(s);
}

Ref<Picture> pictureUnpackerClass::binaryToPicture(const std::string& s) {
    lastError = 0;
    auto temp = TemporaryFolder();
    for (;;) {
        auto f = temp->Child("temppicture" + Str(Rnd() * 99999));
        Yield();
        if (f->Exists()) continue;
        auto stream = f->CreateBinaryFile("");
        if (!stream) {
            // Taken between the test and the exclusive create: choose another name.
            if (f->Exists()) continue;
            lastError = 3;
            return defaultPicture;
        }
        bool written = stream->Write(DecodeBase64(s, nullptr));
        stream->Close();
        auto p = written ? f->OpenAsPicture() : nullptr;
        if (f->Exists()) f->Delete();
        return p;
    }
}

void pictureUnpackerClass::init(const std::string& s) {
    lastError = 0;
    if (s.empty()) {
        lastError = 4;
        return;
    }
    try {
        ppPictureDB = New<Dictionary>();
        auto doc = New<XmlDocument>();
        doc->LoadXml(s);
        auto index = doc->FirstChild();
        auto sheetNode = NotNil(index)->FirstChild();
        auto payload = NotNil(sheetNode)->FirstChild();
        auto sheet = binaryToPicture(NotNil(payload)->Value());
        // A payload that is no picture leaves nothing to cut the icons from.
        NotNil(sheet);

        std::vector<IconEntry> icons;
        int32_t children = index->ChildCount();
        icons.reserve(std::size_t(std::max(children - 1, 0)));
        for (int32_t i = 1; i < children; ++i) {
            auto node = index->Child(i);
            if (node && SameText(node->Name(), "icon"))
                icons.push_back({node->GetAttribute("name"), ToInteger(Val(node->GetAttribute("xpos"))),
                                 ToInteger(Val(node->GetAttribute("ypos"))),
                                 ToInteger(Val(node->GetAttribute("width"))),
                                 ToInteger(Val(node->GetAttribute("height")))});
            Yield();
        }

        // The writer puts every mask of a column at the start of the column's right half: the
        // column's left edge plus its widest picture, which the widest icon at that edge tells.
        std::unordered_map<int32_t, int32_t> columnWidth;
        for (const auto& icon : icons) {
            auto& widest = columnWidth[icon.x];
            widest = std::max(widest, icon.w);
        }

        // Every icon becomes a picture and a mask of the size its element claims. A written sheet
        // holds all its pictures, so icons that together claim more pixels than the sheet (with
        // some slack for rectangles cut partly outside it) come from no writer, and reading them
        // would allocate as much as the document cares to claim.
        int64_t budget = int64_t(sheet->Width()) * sheet->Height() + (int64_t(1) << 22);
        for (const auto& icon : icons) {
            budget -= int64_t(std::max(icon.w, 0)) * std::max(icon.h, 0);
            if (budget < 0) throw OutOfMemoryException("the icons claim more pixels than the sheet holds");
        }

        for (const auto& icon : icons) {
            auto p = NewPicture(icon.w, icon.h, 32);
            NotNil(p);
            cutRect(*sheet, icon.x, icon.y, icon.w, icon.h, *p);
            int64_t maskX = int64_t(icon.x) + columnWidth[icon.x];
            auto mask = p->Mask(true);
            if (maskX <= INT32_MAX) cutRect(*sheet, int32_t(maskX), icon.y, icon.w, icon.h, *mask);
            ppPictureDB->Value(icon.name, p);
        }
        initialized = true;
    } catch (const XmlException&) {
        lastError = 2;
    } catch (...) {
        lastError = 5;
    }
}

int32_t pictureUnpackerClass::pictureCount() const { return initialized ? ppPictureDB->Count() : 0; }

std::string pictureUnpackerClass::pictureName(int32_t i) const {
    if (initialized && i >= 0 && i < pictureCount()) return ppPictureDB->Key(i).AsString();
    return {};
}

Ref<Picture> pictureUnpackerClass::returnPicture(const std::string& name) {
    lastError = 0;
    if (initialized && ppPictureDB->HasKey(name)) return ppPictureDB->Value(name).As<Picture>();
    lastError = 7;
    return defaultPicture;
}

Ref<Picture> pictureUnpackerClass::returnPicture(int32_t i) {
    lastError = 0;
    if (initialized && i >= 0 && i <= pictureCount() - 1)
        return ppPictureDB->Value(ppPictureDB->Key(i).AsString()).As<Picture>();
    lastError = 7;
    return defaultPicture;
}

void pictureUnpackerClass::buildDefaultPicture() {
    defaultPicture = NewPicture(16, 16, 32);
    if (!defaultPicture) return;
    auto* g = defaultPicture->Graphics();
    int32_t w = g->Width(), h = g->Height();
    g->ForeColor(Color(0x66CCFF));
    g->FillRect(2, 2, w - 4, h - 4);
    g->ForeColor(Color(0xFFFFFF));
    g->TextSize(12);
    g->Bold(true);
    g->DrawString("?", ToInteger((w - g->StringWidth("?")) / 2.0), 13);
    g->ForeColor(Color(0x000000));
    g->DrawRect(2, 2, w - 4, h - 4);

    auto m = NewPicture(16, 16, 32);
    NotNil(m);
    auto* mg = m->Graphics();
    mg->ForeColor(Color(0x000000));
    mg->FillRect(2, 2, w - 4, h - 4);
    defaultPicture->Mask(true)->Graphics()->DrawPicture(m, 0, 0);
}
