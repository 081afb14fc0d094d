#pragma once

#include "core/Object.h"
#include "graphics/Color.h"

#include <cstdint>
#include <functional>
#include <string>

class FolderItem;
class Picture;

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with everything in it when the
// sandbox goes.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::string& Path() const { return path_; }
    Ref<FolderItem> Folder() const;
    // path joined to the sandbox; folders on the way are made.
    std::string PathOf(const std::string& relative) const;
    std::string MakeFolder(const std::string& relative) const;
    std::string WriteFile(const std::string& relative, const std::string& bytes) const;
    static std::string ReadFile(const std::string& path);

private:
    std::string path_;
};

// A picture of w x h whose pixel (x, y) is colour(x, y); with alpha(x, y) given, the picture
// carries a mask of grey 255 - alpha.
Ref<Picture> MakePicture(int32_t w, int32_t h, const std::function<Color(int32_t, int32_t)>& colour,
                         const std::function<int(int32_t, int32_t)>& alpha = nullptr);
// An icon-like picture: a disc with an anti-aliased edge over full transparency, its colours a
// function of seed, the colour under transparent pixels not black.
Ref<Picture> MakeIcon(int32_t w, int32_t h, int seed);
// A photo-like picture: smooth gradients with noise, every level of every channel in use.
Ref<Picture> MakePhoto(int32_t w, int32_t h, int seed = 1);

// Empty when equal; otherwise a description of the first difference (size, colour or mask).
// Pictures without masks compare as fully opaque.
std::string ComparePictures(const Ref<Picture>& a, const Ref<Picture>& b);

// Waits for done() while the event loop runs; answers done().
bool WaitFor(const std::function<bool()>& done, int timeoutMs = 10000);

} // namespace testsupport
