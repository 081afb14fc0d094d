// Writes the seed corpora of the fuzz targets from files the project makes itself: PNG files
// from the PNG plug-in and the framework's own saving, other picture formats from the toolkit's
// writers, packed sheet documents from tilesmith's own writer, and the Base64 and XML texts
// taken from them.
//
//   make_corpus <folder>     makes <folder>/{unpacker,picture,png,base64,xml}
#include "FuzzSupport.h"

#include "Window1.h"
#include "core/Strings.h"
#include "files/FolderItem.h"
#include "files/TextInputStream.h"
#include "graphics/Color.h"
#include "graphics/Picture.h"
#include "graphics/RGBSurface.h"
#include "plugins/Base64.h"
#include "plugins/Png.h"
#include "ui/Listbox.h"
#include "ui/Seams.h"

#include <QImage>
#include <QImageWriter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path out;

// Creates the target's folder on demand and replaces a seed of the same name. Empty bytes still
// make a file, so an encoder that fails leaves an empty seed and does not stop the run.
void Put(const std::string& target, const std::string& name, const std::string& bytes) {
    fs::create_directories(out / target);
    std::ofstream f(out / target / name, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A picture whose colours vary with the place, with an anti-aliased disc as its alpha when
// withAlpha is set.
Ref<Picture> Sample(int32_t w, int32_t h, bool withAlpha, int seed) {
    auto p = NewPicture(w, h, 32);
    auto* s = p->RGBSurface();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            s->Pixel(x, y, Color::RGB((x * 37 + seed * 11) % 256, (y * 53 + seed * 7) % 256, (x * y + seed) % 256));
    if (withAlpha) {
        auto* m = p->Mask()->RGBSurface();
        double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0, r = std::min(w, h) / 2.0;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                // Coverage falls from 1 to 0 over the last pixel of the radius, and the mask
                // stores it inverted, black being opaque. In a 16 x 16 picture the centre is 7.5
                // and r is 8: pixel (0, 7) lies 7.52 away, so a is 0.483 and g is 255 - 123 = 132,
                // while the corner gets 255.
                double a = std::clamp(r - std::hypot(x - cx, y - cy), 0.0, 1.0);
                int g = 255 - int(std::lround(a * 255));
                m->Pixel(x, y, Color::RGB(g, g, g));
            }
    }
    return p;
}

// Copies the colours only: the mask is left out and each pixel is made opaque, so even an ARGB32
// result has no transparency. The pixels are set in an RGB32 image and converted afterwards
// because setPixel on an indexed image expects a palette index, not a colour.
QImage ToImage(const Ref<Picture>& p, QImage::Format format) {
    QImage image(p->Width(), p->Height(), QImage::Format_RGB32);
    auto* s = p->RGBSurface();
    for (int32_t y = 0; y < p->Height(); ++y)
        for (int32_t x = 0; x < p->Width(); ++x) image.setPixel(x, y, 0xFF000000u | s->Pixel(x, y).Packed());
    return image.convertToFormat(format);
}

// Writes through one reused scratch file, removed first so that no earlier picture's bytes can be
// taken for this one. A quality of -1 leaves the choice to the format's writer. The answer is
// empty when the toolkit cannot write the image.
std::string Encode(const QImage& image, const char* format, int quality = -1, bool progressive = false) {
    fs::path tmp = fs::path(fuzzsupport::Scratch()->NativePath()) / "encoded";
    fs::remove(tmp);
    QImageWriter writer(QString::fromStdString(tmp.string()), format);
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image)) return {};
    return Slurp(tmp);
}

// A GIF of a few colours with its codes kept at one width (a clear code before the table grows),
// written here because the toolkit reads GIF but cannot write it.
std::string Gif(const Ref<Picture>& p) {
    int32_t w = p->Width(), h = p->Height();
    std::string g = "GIF89a";
    // GIF stores its 16-bit numbers low byte first: 20 becomes 14 00 in hexadecimal.
    auto u16 = [&](int v) { g.push_back(char(v & 0xFF)); g.push_back(char(v >> 8)); };
    u16(w); u16(h);
    // The explicit lengths here and below are needed because the literals contain NUL bytes, at
    // which a plain conversion to a string would stop.
    g += std::string("\xF1\x00\x00", 3);   // global table of 4 colours
    g += std::string("\x00\x00\x00\xFF\x00\x00\x00\xFF\x00\xFF\xFF\xFF", 12);
    g += std::string("\x21\xF9\x04\x01\x00\x00\x03\x00", 8);   // colour 3 is transparent
    g.push_back(','); u16(0); u16(0); u16(w); u16(h); g.push_back('\0');
    // The minimum code size of 2 bits makes 0 to 3 the colours, 4 the clear code and 5 the end
    // code, and starts the codes at 3 bits.
    g.push_back('\x02');
    std::vector<int> codes;
    int sinceClear = 0;
    codes.push_back(4);
    auto* s = p->RGBSurface();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // A decoder adds table entry 6 at the second colour after a clear; a third would add
            // entry 7 and widen the next code to 4 bits. Clearing after two colours keeps the
            // fixed width of 3 valid. Three pixels a, b, c give 4, a, b, 4, c, 5.
            if (sinceClear == 2) { codes.push_back(4); sinceClear = 0; }
            Color c = s->Pixel(x, y);
            // The index must match the table above: bit 0 is red and bit 1 green, so 0 is black, 1
            // red, 2 green and 3 the transparent white. Blue is ignored.
            codes.push_back((c.Red() > 127 ? 1 : 0) | (c.Green() > 127 ? 2 : 0));
            ++sinceClear;
        }
    codes.push_back(5);
    std::string data;
    uint32_t bits = 0;
    int count = 0;
    for (int code : codes) {
        // Codes are packed from the lowest bit up. A single black pixel gives the codes 4, 0, 5,
        // which is 4 + (0 << 3) + (5 << 6) = 0x144, written as the bytes 44 01; the second comes
        // from the leftover bit after the loop.
        bits |= uint32_t(code) << count;
        count += 3;
        while (count >= 8) { data.push_back(char(bits & 0xFF)); bits >>= 8; count -= 8; }
    }
    if (count) data.push_back(char(bits & 0xFF));
    // A block's length is a single byte, so the data is cut into pieces of at most 255 bytes; the
    // zero length written after them ends the image.
    for (std::size_t i = 0; i < data.size(); i += 255) {
        std::string block = data.substr(i, 255);
        g.push_back(char(block.size()));
        g += block;
    }
    g.push_back('\0');
    g.push_back(';');
    return g;
}

// Each call reuses the same file, so it is deleted first and read back before the next save. A
// failed save answers an empty string.
std::string SavePng(const Ref<Picture>& p, const PngOptions& options) {
    auto f = fuzzsupport::Scratch()->Child("saved.png");
    f->Delete();
    if (!SavePicture(f, p, 0.0, options)) return {};
    return Slurp(f->NativePath());
}

std::string SaveOwn(const Ref<Picture>& p) {
    auto f = fuzzsupport::Scratch()->Child("own");
    f->Delete();
    if (!f->SaveAsPicture(p, 0)) return {};
    return Slurp(f->NativePath());
}

// Packs the pictures with tilesmith's own writer: a folder of PNG files listed by the packer
// window and converted beside the folder.
std::string Pack(const std::string& name, const std::vector<Ref<Picture>>& pictures) {
    fs::path folder = fs::path(fuzzsupport::Scratch()->NativePath()) / name;
    // Icons left by an earlier packing under this name would otherwise be listed with the new
    // ones.
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        // Every third name, from icon2 on, holds an ampersand and angle brackets, so that the
        // writer has to escape names in its XML.
        std::string file = "icon" + std::to_string(i) + (i % 3 == 2 ? " & <b>.png" : ".png");
        SavePicture(New<FolderItem>((folder / file).string()), pictures[i], 0.0, {});
    }
    // The same window serves all the sets while it stays open, each call loading its own folder.
    auto window = SharedWindow<Window1>();
    window->loadFolder(New<FolderItem>(folder.string()));
    if (window->inputLB->ListCount() == 0) return {};
    window->convertImages();
    // The document appears next to the folder, as one.xml.txt for the folder one. If the
    // conversion wrote nothing, Slurp answers an empty string, which main reports as a failure.
    fs::path written = folder.parent_path() / (name + ".xml.txt");
    std::string text = Slurp(written);
    fs::remove(written);
    return text;
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would never end.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_corpus <folder>\n");
        return 2;
    }
    out = argv[1];
    fuzzsupport::InitRuntime();
    std::string problem;
    // Message boxes would wait for a user. Their text is kept instead, so that a failed packing
    // can be reported with its reason.
    seams::SetMsgBox([&](const std::string& text) { problem = text; });
    seams::SetBeep([] {});

    struct Shape { int32_t w, h; bool alpha; };
    // Single pixels, rows and columns sit beside square and oblong pictures. The running number n
    // seeds the colours, so each shape gets its own pattern.
    const std::vector<Shape> shapes = {{1, 1, false}, {1, 5, true}, {5, 1, false}, {3, 4, true},
                                       {16, 16, true}, {20, 30, false}, {8, 8, true}};
    int n = 0;
    for (const Shape& s : shapes) {
        auto p = Sample(s.w, s.h, s.alpha, n);
        std::string stem = std::to_string(s.w) + "x" + std::to_string(s.h) + (s.alpha ? "a" : "");
        // The options become part of the name, as in 3x4a-z6s0.png, which keeps the three variants
        // apart. Each PNG goes to two targets because the plug-in and the framework read it by
        // different calls.
        for (const PngOptions& o : {PngOptions{6, 0}, PngOptions{1, 3}, PngOptions{9, 1}}) {
            std::string png = SavePng(p, o);
            std::string file = stem + "-z" + std::to_string(o.level) + "s" + std::to_string(o.strategy) + ".png";
            Put("png", file, png);
            Put("picture", file, png);
        }
        std::string own = SaveOwn(p);
        Put("png", stem + "-own.png", own);
        Put("picture", stem + "-own.png", own);
        Put("base64", stem + ".b64", EncodeBase64(SavePng(p, {}), 76));
        Put("picture", stem + ".jpg", Encode(ToImage(p, QImage::Format_RGB32), "jpeg", 75));
        Put("picture", stem + "-grey.jpg", Encode(ToImage(p, QImage::Format_Grayscale8), "jpeg", 30));
        Put("picture", stem + "-progressive.jpg", Encode(ToImage(p, QImage::Format_RGB32), "jpeg", 90, true));
        Put("picture", stem + ".bmp", Encode(ToImage(p, QImage::Format_RGB32), "bmp"));
        Put("picture", stem + "-8bit.bmp", Encode(ToImage(p, QImage::Format_Indexed8), "bmp"));
        Put("picture", stem + ".ppm", Encode(ToImage(p, QImage::Format_RGB32), "ppm"));
        Put("picture", stem + ".pgm", Encode(ToImage(p, QImage::Format_Grayscale8), "pgm"));
        Put("picture", stem + ".ico", Encode(ToImage(p, QImage::Format_ARGB32), "ico"));
        Put("picture", stem + ".xpm", Encode(ToImage(p, QImage::Format_Indexed8), "xpm"));
        Put("picture", stem + ".gif", Gif(p));
        ++n;
    }

    struct Set { std::string name; std::vector<Shape> pictures; };
    const std::vector<Set> sets = {
        {"one", {{20, 30, true}}},
        {"four", {{16, 16, true}, {16, 16, false}, {16, 16, true}, {16, 16, true}}},
        {"five", {{16, 16, true}, {16, 24, true}, {12, 16, false}, {16, 16, true}, {4, 4, true}}},
        {"mixed", {{10, 10, true}, {20, 20, true}, {30, 30, false}}},
        {"column", {{20, 8, true}, {16, 8, true}, {1, 1, true}, {3, 2, false}, {2, 3, true}, {5, 5, true}}},
    };
    int made = 0;
    for (const Set& set : sets) {
        std::vector<Ref<Picture>> pictures;
        // The position in the set is the seed, so pictures of equal size, as in the set four,
        // still differ in content.
        for (const Shape& s : set.pictures) pictures.push_back(Sample(s.w, s.h, s.alpha, int(pictures.size())));
        // Cleared for each set, so that a message from an earlier one is not reported as the cause
        // of a later failure.
        problem.clear();
        std::string doc = Pack(set.name, pictures);
        if (doc.empty()) {
            std::fprintf(stderr, "make_corpus: the writer made no document for %s (%s)\n", set.name.c_str(),
                         problem.c_str());
            return 1;
        }
        ++made;
        Put("unpacker", set.name + ".xml.txt", doc);
        // The same document with bare line feeds and with no line breaks at all, for readers that
        // must not depend on how the text is wrapped.
        Put("unpacker", set.name + "-lf.xml.txt", Replace(doc, "\r\n", "\n"));
        Put("unpacker", set.name + "-unbroken.xml.txt", Replace(doc, "\r\n", ""));
        Put("xml", set.name + ".xml", doc);
        std::size_t open = doc.find("<![CDATA["), close = doc.find("]]>");
        if (open != std::string::npos && close != std::string::npos) {
            // The opening mark is 9 characters long and the closing one 3. With open at 100 and
            // close at 300, the payload starts at 109 and has 300 - 100 - 9 = 191 characters.
            std::string payload = doc.substr(open + 9, close - open - 9);
            Put("base64", set.name + ".b64", payload);
            Put("base64", set.name + "-lf.b64", Replace(payload, "\r\n", "\n"));
            // What remains is the markup around the removed section, a small XML seed without the
            // bulk of the picture data.
            Put("xml", set.name + "-index.xml", doc.substr(0, open) + doc.substr(close + 3));
        }
    }
    // A picture without any icon entries; the next seed is the reverse, an icon entry without a
    // picture.
    Put("unpacker", "root-only.xml.txt",
        "<?xml version=\"1.0\"?><root><gridpicture><![CDATA[" +
            EncodeBase64(SavePng(Sample(2, 2, false, 0), {}), 76) + "]]></gridpicture></root>");
    Put("unpacker", "icon-first.xml.txt",
        "<root><icon name=\"a.png\" xpos=\"0\" ypos=\"0\" width=\"1\" height=\"1\"/></root>");
    // One small text that covers a document type with an entity, a comment, named and numeric
    // character references, a processing instruction, an empty element and a CDATA section holding
    // markup characters.
    Put("xml", "shapes.xml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE r [<!ENTITY e \"x\">]>\n"
        "<!-- c --><r a=\"&amp;&lt;&gt;&quot;&#65;&#x42;\"><?pi data?><x/>text<![CDATA[<&]]></r>");
    // Covers full groups, padding, a short group and characters outside the alphabet. The
    // reference decoder answers foobarfoob, as it stops at the first equals sign, in the second
    // line.
    Put("base64", "rfc.b64", "Zm9vYmFy\r\nZm9vYg==\nZg=\n!!Zm9v");
    std::printf("make_corpus: %d packed documents and their pictures in %s\n", made, out.c_str());
    return 0;
}
