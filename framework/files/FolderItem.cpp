/*
 * Turns paths into normalised file references and does the work behind them: listing folders,
 * opening and creating streams, loading and saving pictures, deleting. A reference holds no file
 * open and asks the file system afresh, except that Item serves names from the listing Count last
 * stored under a mutex. Streams over existing files are opened through OpenRegularFile, which
 * turns away anything but regular files. Picture loading compares the claimed size with the file's
 * length before any pixels are decoded.
 */
#include "files/FolderItem.h"

#include "files/BinaryStream.h"
#include "files/FilesPrivate.h"
#include "files/TextInputStream.h"
#include "files/TextOutputStream.h"
#include "graphics/GraphicsPrivate.h"
#include "graphics/Picture.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeDatabase>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// True for an absolute path with no empty, "." or ".." component and no trailing slash: the
// form every path here takes, so listing a large folder skips the general normalisation.
bool IsNormal(const std::string& path) {
    if (path.rfind('/', 0) != 0) return false;
    if (path.size() == 1) return true;
    if (path.back() == '/') return false;
    std::size_t start = 1;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::size_t length = end - start;
        if (length == 0) return false;
        // Only a component that is exactly one or two dots is refused, so names such as ".git" or
        // "..." still count as normal.
        if (path[start] == '.' && (length == 1 || (length == 2 && path[start + 1] == '.'))) return false;
        start = end + 1;
    }
    return true;
}

std::string Normalise(const std::string& path) {
    std::filesystem::path p(path);
    if (p.is_relative()) {
        std::error_code ec;
        p = std::filesystem::absolute(p, ec);
    }
    // This step is purely textual: "/a/./b/../c/" becomes "/a/c". Symbolic links are not resolved,
    // so ".." after a link drops the link's name instead of following it.
    std::string text = p.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

QString ToQString(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// The largest 32-bit image Qt may decode, in MiB: NewPicture's area limit at 4 bytes a pixel.
constexpr int kDecodeLimitMiB = int(Picture::kMaxPixels * 4 / (1024 * 1024));

} // namespace

int OpenRegularFile(const std::string& path, int flags, int mode) {
    // O_NONBLOCK makes opening a FIFO return at once instead of waiting for the other end. The
    // type is then checked on the descriptor, so the answer concerns the very file that was
    // opened.
    int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, mode);
    if (fd < 0) return -1;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    // The flag served only the open, so it is taken off again and callers get a blocking
    // descriptor.
    int status = fcntl(fd, F_GETFL);
    if (status >= 0) fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
    return fd;
}

int64_t MostPicturePixels(int64_t fileBytes) {
    // A 49-byte file may hold at most 1,048,576 + 49 * 16,384 = 1,851,392 pixels, or kMaxPixels if
    // that is lower. Clamping the length first keeps the product far inside 64 bits.
    return std::min<int64_t>(Picture::kMaxPixels, (int64_t(1) << 20) + std::clamp<int64_t>(fileBytes, 0, INT32_MAX) * 16384);
}

bool PngChunksFitInFile(int fd) {
    struct stat info;
    if (fstat(fd, &info) != 0) return false;
    const int64_t size = int64_t(info.st_size);
    unsigned char header[8];
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // pread leaves the descriptor's offset where it was. A file shorter than eight bytes cannot be
    // a PNG and passes as any other file does.
    if (pread(fd, header, 8, 0) != 8 || std::memcmp(header, kSignature, 8) != 0) return true;
    for (int64_t at = 8; at + 8 <= size;) {
        if (pread(fd, header, 8, off_t(at)) != 8) return false;
        int64_t length = (int64_t(header[0]) << 24) | (header[1] << 16) | (header[2] << 8) | header[3];
        // A chunk takes 4 bytes of length, 4 of type, the data and a 4-byte checksum, hence 12 +
        // length. A first chunk at 8 with 13 data bytes puts the next one at 33.
        if (length > 0x7FFFFFFF || at + 12 + length > size) return false;
        // IEND closes the image, so whatever follows it is not examined.
        if (std::memcmp(header + 4, "IEND", 4) == 0) return true;
        at += 12 + length;
    }
    return true;
}

bool ReadWholeFile(const std::string& path, std::string& content) {
    int fd = OpenRegularFile(path, O_RDONLY);
    if (fd < 0) return false;
    // From here the stream owns the descriptor and closes it on leaving the function.
    BinaryStream stream(std::make_unique<BinaryStream::Impl>(BinaryStream::Impl{fd}));
    int64_t length = stream.Length();
    content = stream.Read(length);
    // A file that grows while it is read is read as far as its length said.
    return int64_t(content.size()) == length;
}

FolderItem::FolderItem(std::string path) : path_(std::move(path)) {
    // Later methods rely on this form: Name and Parent simply cut at the last slash. An empty path
    // stays empty.
    if (!path_.empty() && !IsNormal(path_)) path_ = Normalise(path_);
}

std::string FolderItem::Name() const {
    // Nothing follows the slash in "/", so the root's name is empty, and Visible treats an empty
    // name as visible.
    std::size_t slash = path_.rfind('/');
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

Ref<FolderItem> FolderItem::Parent() const {
    if (path_.empty() || path_ == "/") return nullptr;
    std::size_t slash = path_.rfind('/');
    if (slash == std::string::npos) return nullptr;
    return New<FolderItem>(slash == 0 ? std::string("/") : path_.substr(0, slash));
}

bool FolderItem::Exists() const {
    struct stat info;
    // lstat looks at the name itself, so a dangling symbolic link exists. Directory uses stat
    // instead and follows links.
    return lstat(path_.c_str(), &info) == 0;
}

bool FolderItem::Visible() const {
    std::string name = Name();
    return name.empty() || name[0] != '.';
}

bool FolderItem::Directory() const {
    struct stat info;
    return stat(path_.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string FolderItem::MacType() const {
    struct stat info;
    if (stat(path_.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
    QMimeDatabase mime;
    QMimeType type = mime.mimeTypeForFile(ToQString(path_), QMimeDatabase::MatchContent);
    return type.inherits(QStringLiteral("image/png")) ? "PNGf" : std::string();
}

int32_t FolderItem::Count() const {
    auto names = std::make_shared<std::vector<std::string>>();
    if (DIR* dir = opendir(path_.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const char* n = entry->d_name;
            if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
            names->emplace_back(n);
        }
        closedir(dir);
    }
    // Directory order differs between filesystems; sort by name ignoring case, then exactly.
    std::vector<std::pair<QString, std::size_t>> keys;
    // Each name is converted to QString once, before the sort, rather than in every comparison.
    // The index leads back to the exact bytes for ties: "a.txt" and "A.txt" compare equal without
    // case, and the byte order then puts "A.txt" first.
    keys.reserve(names->size());
    for (std::size_t i = 0; i < names->size(); ++i) keys.emplace_back(ToQString((*names)[i]), i);
    std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
        int c = a.first.compare(b.first, Qt::CaseInsensitive);
        if (c != 0) return c < 0;
        return (*names)[a.second] < (*names)[b.second];
    });
    auto sorted = std::make_shared<std::vector<std::string>>();
    sorted->reserve(keys.size());
    for (const auto& k : keys) sorted->push_back(std::move((*names)[k.second]));
    int32_t count = int32_t(std::min<std::size_t>(sorted->size(), INT32_MAX));
    // The lock covers only the swap of the pointer. A reader that already copied the old pointer
    // keeps that listing alive and unchanged.
    std::lock_guard<std::mutex> guard(listingLock_);
    listing_ = std::move(sorted);
    return count;
}

Ref<FolderItem> FolderItem::Item(int32_t i) const {
    std::shared_ptr<const std::vector<std::string>> listing;
    {
        std::lock_guard<std::mutex> guard(listingLock_);
        listing = listing_;
    }
    // Count locks the same non-recursive mutex, so it has to be called with the lock released. It
    // stores a listing even when the folder cannot be opened, so the pointer is set afterwards.
    if (!listing) {
        Count();
        std::lock_guard<std::mutex> guard(listingLock_);
        listing = listing_;
    }
    if (i < 1 || std::size_t(i) > listing->size()) return nullptr;
    return Child((*listing)[std::size_t(i) - 1]);
}

Ref<FolderItem> FolderItem::Child(const std::string& name) const {
    return New<FolderItem>(path_ == "/" ? "/" + name : path_ + "/" + name);
}

Ref<TextInputStream> FolderItem::OpenAsTextFile() const {
    std::string content;
    if (!ReadWholeFile(path_, content)) return nullptr;
    return New<TextInputStream>(std::move(content));
}

Ref<BinaryStream> FolderItem::OpenAsBinaryFile(bool readWrite) const {
    int fd = OpenRegularFile(path_, readWrite ? O_RDWR : O_RDONLY);
    if (fd < 0) return nullptr;
    return New<BinaryStream>(std::make_unique<BinaryStream::Impl>(BinaryStream::Impl{fd}));
}

Ref<BinaryStream> FolderItem::CreateBinaryFile(const std::string&) const {
    // O_EXCL also refuses a symbolic link in the name's place, dangling or not.
    int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) return nullptr;
    return New<BinaryStream>(std::make_unique<BinaryStream::Impl>(BinaryStream::Impl{fd}));
}

Ref<TextOutputStream> FolderItem::CreateTextFile() const {
    if (Directory()) return nullptr;
    auto impl = std::make_unique<TextOutputStream::Impl>();
    impl->file = std::make_unique<QSaveFile>(ToQString(path_));
    if (!impl->file->open(QIODevice::WriteOnly)) return nullptr;
    return New<TextOutputStream>(std::move(impl));
}

Ref<Picture> FolderItem::OpenAsPicture() const {
    struct stat info;
    if (stat(path_.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    // Qt's default limit (128 MiB) refuses photos of some 32 megapixels; ours is the picture
    // limit itself, lowered to what a file of this length can hold. Qt applies it to the image it
    // allocates, which some formats' headers misreport; the header's size is checked as well, so
    // a bomb is refused before decoding.
    QImageReader::setAllocationLimit(
        std::clamp(int(MostPicturePixels(int64_t(info.st_size)) * 4 / (1024 * 1024)), 1, kDecodeLimitMiB));
    {
        int fd = OpenRegularFile(path_, O_RDONLY);
        if (fd < 0) return nullptr;
        bool fits = PngChunksFitInFile(fd);
        ::close(fd);
        if (!fits) return nullptr;
    }
    QImageReader reader(ToQString(path_));
    // Reading applies the orientation held in the image's metadata. The size reported below is the
    // one before any turn, which does not matter because both sides have the same limit.
    reader.setAutoTransform(true);
    QSize size = reader.size();
    // A format that cannot tell its size before decoding skips these checks and is held back by
    // the allocation limit alone until the image is read.
    if (size.isValid()) {
        if (size.width() > Picture::kMaxSide || size.height() > Picture::kMaxSide) return nullptr;
        if (int64_t(size.width()) * size.height() > Picture::kMaxPixels) return nullptr;
        if (int64_t(size.width()) * size.height() > MostPicturePixels(int64_t(info.st_size))) return nullptr;
    }
    QImage image = reader.read();
    if (image.isNull()) return nullptr;
    return FromQImage(image);
}

bool FolderItem::SaveAsPicture(const Ref<Picture>& picture, int32_t format) const {
    if (!picture || format != 0) return false;
    // The QImage borrows the picture's pixels without copying them, so the picture must stay alive
    // until the write is done. Format_RGB32 ignores the top byte, and the mask is not saved.
    QImage image(reinterpret_cast<const uchar*>(picture->Bits()), picture->Width(), picture->Height(),
                 qsizetype(picture->Width()) * 4, QImage::Format_RGB32);
    if (image.isNull()) return false;
    // Created exclusively, like every file the framework makes for a program's own use.
    QFile file(ToQString(path_));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    QImageWriter writer(&file, "png");
    bool ok = writer.write(image) && file.flush();
    file.close();
    // NewOnly guarantees that the file was made by this call, so removing a half-written one
    // cannot take away an earlier file.
    if (!ok) file.remove();
    return ok;
}

bool FolderItem::Delete() const {
    // unlink refuses a folder with EISDIR or EPERM, and only then is rmdir tried, which takes
    // empty folders only. The answer comes from Exists, so a path that was already missing also
    // gives true.
    if (::unlink(path_.c_str()) != 0 && (errno == EISDIR || errno == EPERM)) ::rmdir(path_.c_str());
    return !Exists();
}

Ref<FolderItem> TemporaryFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return New<FolderItem>(tmp && *tmp == '/' ? std::string(tmp) : std::string("/tmp"));
}

Ref<FolderItem> GetFolderItem(const std::string& path, int32_t) {
    if (!path.empty() && path[0] == '/') return New<FolderItem>(path);
    std::string folder;
    if (QCoreApplication::instance()) {
        folder = QCoreApplication::applicationDirPath().toStdString();
    } else {
        std::error_code ec;
        // applicationDirPath needs an application object; without one, Linux's own link to the
        // running executable gives the folder.
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        folder = ec ? std::string("/") : exe.parent_path().string();
    }
    // A folder of "/" makes "//name" here and an empty path leaves a trailing slash; the
    // constructor normalises both.
    return New<FolderItem>(folder + "/" + path);
}
