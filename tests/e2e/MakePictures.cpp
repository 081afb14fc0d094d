// Writes the pictures of the real-window runs:
//   e2e_make_pictures DIR
// DIR/icons/ holds the icon folder to drop (plus a text file and a sub-folder, which the list
// must leave out) and DIR/photo.png the photo to analyse.

#include "E2ePictures.h"

#include "files/FolderItem.h"
#include "graphics/Picture.h"
#include "plugins/Png.h"

#include <cstdio>
#include <fstream>
#include <sys/stat.h>

namespace {

bool Save(const std::string& path, const Ref<Picture>& pic) {
    auto file = New<FolderItem>(path);
    if (file->Exists()) file->Delete();
    if (pic && SavePicture(file, pic)) return true;
    std::fprintf(stderr, "e2e_make_pictures: cannot write %s\n", path.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    std::string icons = dir + "/icons";
    mkdir(dir.c_str(), 0755);
    mkdir(icons.c_str(), 0755);
    mkdir((icons + "/more.png").c_str(), 0755);
    bool ok = true;
    for (const auto& spec : e2e::Icons()) ok = Save(icons + "/" + spec.name, e2e::MakeIcon(spec)) && ok;
    // Inside a sub-folder: never listed.
    ok = Save(icons + "/more.png/inner.png", e2e::MakeIcon(e2e::Icons().front())) && ok;
    std::ofstream(icons + "/notes.txt") << "not a picture\n";
    ok = Save(dir + "/photo.png", e2e::MakePhoto()) && ok;
    return ok ? 0 : 1;
}
