// Writes the built-in packed document: draws the icon set, saves it as a folder of PNG files
// named "testicons", lists that folder in the packer window and packs it with "Convert", the
// same path a user takes, then copies the packed file to the path given.
//
//   tilesmith_make_testicons <output file>

#include "FileTypes.h"
#include "MenuBar1.h"
#include "TestIcons.h"
#include "Window1.h"

#include "files/FolderItem.h"
#include "plugins/Png.h"
#include "ui/Application.h"
#include "ui/Seams.h"
#include "ui/Window.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    const fs::path output = fs::absolute(argv[1]);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    RuntimeInit(argc, argv);
    FileTypes::_Initialize();

    bool failed = false;
    seams::SetMsgBox([&](const std::string& text) {
        std::fprintf(stderr, "packing failed: %s\n", text.c_str());
        failed = true;
    });

    std::error_code error;
    const fs::path work = fs::temp_directory_path() / ("tilesmith-testicons-" +
                                                       std::to_string(getpid()));
    const fs::path folder = work / "testicons";
    fs::remove_all(work, error);
    if (!fs::create_directories(folder, error)) {
        std::fprintf(stderr, "cannot make %s\n", folder.c_str());
        return 1;
    }
    auto folderItem = New<FolderItem>(folder.string());
    for (const TestIcon& icon : DrawTestIcons()) {
        if (!SavePicture(folderItem->Child(icon.name), icon.picture)) {
            std::fprintf(stderr, "cannot save %s\n", icon.name.c_str());
            failed = true;
        }
    }

    if (!failed) {
        auto window = SharedWindow<Window1>();
        window->loadFolder(folderItem);
        window->convertImages();
    }
    const fs::path packed = work / "testicons.xml.txt";
    if (!failed && !fs::copy_file(packed, output, fs::copy_options::overwrite_existing, error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", output.c_str(), error.message().c_str());
        failed = true;
    }

    ReleaseWindows();
    MenuBar1::Release();
    fs::remove_all(work, error);
    RuntimeExit();
    return failed ? 1 : 0;
}
