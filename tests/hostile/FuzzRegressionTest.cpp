// Every input that once broke a fuzz target (fuzz/regressions/<target>/) goes through the same
// reader again here, in the ordinary and the sanitised test runs: it is answered sanely, fast,
// without a crash.
#include "TestSupport.h"

#include "pictureUnpackerClass.h"

#include "core/Exceptions.h"
#include "files/FolderItem.h"
#include "graphics/Picture.h"
#include "plugins/Base64.h"
#include "plugins/Png.h"
#include "plugins/XmlDocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;
using testsupport::Sandbox;

namespace {

struct Regression {
    std::string target, path;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Regression; a failing case then prints as target/file.
void PrintTo(const Regression& r, std::ostream* os) { *os << r.target << "/" << fs::path(r.path).filename().string(); }

std::vector<Regression> Regressions() {
    std::vector<Regression> all;
    // The error_code overloads turn a missing folder, or a plain file lying among the target
    // folders, into an empty range instead of an exception.
    std::error_code ec;
    for (const auto& target : fs::directory_iterator(HOSTILE_FUZZ_REGRESSIONS, ec))
        for (const auto& input : fs::directory_iterator(target.path(), ec))
            all.push_back({target.path().filename().string(), input.path().string()});
    // Directory iteration has no defined order, so sorting keeps the numbering of the cases stable
    // between runs.
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.path < b.path; });
    return all;
}

class FuzzRegression : public ::testing::TestWithParam<Regression> {};

TEST_P(FuzzRegression, IsAnsweredWithoutCrashing) {
    const Regression& r = GetParam();
    std::string bytes = Sandbox::ReadFile(r.path);
    Sandbox box;
    std::string copy = box.WriteFile("input", bytes);
    // A null picture is a valid refusal; one that is returned must have a real size. The product
    // is taken in 64 bits because 65536 x 65536 would wrap to 0 in 32.
    auto check = [](const Ref<Picture>& p) {
        if (!p) return;
        EXPECT_GT(p->Width(), 0);
        EXPECT_GT(p->Height(), 0);
        EXPECT_LE(int64_t(p->Width()) * p->Height(), Picture::kMaxPixels);
    };
    if (r.target == "picture") {
        check(New<FolderItem>(copy)->OpenAsPicture());
    } else if (r.target == "png") {
        check(OpenAsPictureWithMask(New<FolderItem>(copy), 0.0));
    } else if (r.target == "unpacker") {
        pictureUnpackerClass reader(bytes);
        EXPECT_TRUE(reader.lastError == 0 || reader.lastError == 2 || reader.lastError == 3 || reader.lastError == 4 ||
                    reader.lastError == 5);
        // Pictures are fetched whatever lastError says, so the count must hold good after a failed
        // read too.
        for (int32_t i = 0; i < reader.pictureCount(); ++i) check(reader.returnPicture(i));
    } else if (r.target == "base64") {
        // The input serves as raw bytes here, not as Base64 text: what is encoded must decode to
        // the same bytes.
        EXPECT_EQ(DecodeBase64(EncodeBase64(bytes, 76)), bytes);
    } else if (r.target == "xml") {
        auto doc = New<XmlDocument>();
        try {
            doc->LoadXml(bytes);
            auto again = New<XmlDocument>();
            // Refusing the input with XmlException is fine, but text written from an accepted
            // document must load again. EXPECT_NO_THROW catches that second failure itself, before
            // the empty handler below could swallow it.
            EXPECT_NO_THROW(again->LoadXml(doc->ToString()));
        } catch (const XmlException&) {
        }
    } else {
        ADD_FAILURE() << "no reader for the fuzz target " << r.target;
    }
}

INSTANTIATE_TEST_SUITE_P(Inputs, FuzzRegression, ::testing::ValuesIn(Regressions()),
                         [](const ::testing::TestParamInfo<Regression>& info) {
                             std::string name = info.param.target + "_";
                             // GoogleTest takes only letters, digits and underscores in a name, so
                             // "a-1.png" under png becomes "png_a_1_png". The names must also stay
                             // unique after this replacement.
                             for (char ch : fs::path(info.param.path).filename().string())
                                 name += std::isalnum((unsigned char)ch) ? ch : '_';
                             return name;
                         });

} // namespace
