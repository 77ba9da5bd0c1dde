#include "platform/storage.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>

#include "platform/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace engine {
namespace {

// Empty until a folder has been chosen, either by the first query or by an explicit set.
std::optional<std::string>& DataPath() {
    static std::optional<std::string> path;
    return path;
}

// The first variable that is set and not empty wins; an empty one counts as unset. Without any of
// them the folder is relative to the working directory.
std::string DefaultDataPath() {
    if (const char* dir = std::getenv("OUTPOST_DATA_DIR"); dir && *dir) return dir;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/outpost";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/outpost";
    return "./outpost-data";
}

struct Prefs {
    bool loaded = false;
    std::map<std::string, std::string> values;
};
Prefs& ThePrefs() {
    static Prefs p;
    return p;
}

std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '=') out += "\\e";
        else out += c;
    }
    return out;
}
std::string Unescape(const std::string& s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char n = s[++i];
            out += n == 'n' ? '\n' : n == 'e' ? '=' : n;
        } else {
            out += s[i];
        }
    }
    return out;
}
std::function<void()>& WrittenHook() {
    static std::function<void()> hook;
    return hook;
}
void AfterWrite() {
    if (auto& hook = WrittenHook()) hook();
}

std::string PrefsFile() { return Storage::PersistentDataPath() + "/prefs.txt"; }

// [bytes] a preferences file holds a few short keys; anything larger is not ours.
constexpr std::size_t kMaxPrefsBytes = 256 * 1024;

Prefs& LoadedPrefs() {
    Prefs& p = ThePrefs();
    if (p.loaded) return p;
    p.loaded = true;
    const std::string path = PrefsFile();
    // Read as every file from outside is: a FIFO, a device or an endless file planted at the name
    // would otherwise hang the start or fill the memory.
    std::string why;
    const std::optional<std::string> text = Storage::ReadBoundedFile(path, kMaxPrefsBytes, &why);
    if (!text) {
        std::error_code ec;
        if (fs::symlink_status(path, ec).type() != fs::file_type::not_found)
            Log::Error("Preferences in " + path + " were not read (the defaults hold): it " + why);
        return p;
    }
    std::size_t start = 0;
    while (start < text->size()) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos) end = text->size();
        const std::string line = text->substr(start, end - start);
        start = end + 1;
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        p.values[Unescape(line.substr(0, eq))] = Unescape(line.substr(eq + 1));
    }
    return p;
}

}  // namespace

const std::string& Storage::PersistentDataPath() {
    auto& p = DataPath();
    if (!p) {
        p = DefaultDataPath();
        EnsureDirectory(*p);
    }
    return *p;
}

// Without the reload, values from the old folder would still be served and the next change would
// write them into the new one.
void Storage::SetPersistentDataPath(std::string path) {
    DataPath() = std::move(path);
    EnsureDirectory(*DataPath());
    PlayerPrefs::Reload();
}

// True for folders as well; an error while checking gives false instead of an exception.
bool Storage::FileExists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool Storage::ReadTextFile(const std::string& path, std::string& out) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (!in) return false;
    out.clear();
    char chunk[16384];
    std::size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) out.append(chunk, n);
    const bool failed = std::ferror(in) != 0;
    std::fclose(in);
    return !failed;
}

std::optional<std::string> Storage::ReadBoundedFile(const std::string& path, std::size_t maxBytes, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) return fail("cannot be read: no such file");
        if (err == ENOTDIR) return fail("cannot be read: a part of its path is not a folder");
        return fail(std::string("cannot be read: ") + std::strerror(err));
    }
    // Closes the descriptor on every return below, early failures included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks about the open descriptor, not the path, so the type and size checked belong to the
    // very file that is read, even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0) return fail(std::string("cannot be read: ") + std::strerror(errno));
    if (S_ISDIR(st.st_mode)) return fail("is a folder, not a file");
    if (S_ISFIFO(st.st_mode)) return fail("is a named pipe (FIFO), not a regular file");
    if (!S_ISREG(st.st_mode)) return fail("is a device or socket, not a regular file");
    const auto tooLarge = [&](std::uintmax_t size) {
        return fail("is too large (" + std::to_string(size) + " bytes; at most " + std::to_string(maxBytes) + ")");
    };
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return tooLarge(static_cast<std::uintmax_t>(st.st_size));
    // Regular files never block; reading stays in the normal mode anyway.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string out;
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t have = 0;
    // One byte more than allowed tells a file that grew past the cap while it was read.
    char extra = 0;
    for (;;) {
        // Fills the buffer first, then probes for one more byte. If a 100-byte file has grown and
        // the limit is 10000, the probed byte is appended and the buffer becomes 4197 bytes for
        // further reads. With the buffer already at the limit, a successful probe means the file
        // is too large.
        char* into = have < out.size() ? out.data() + have : &extra;
        const std::size_t want = have < out.size() ? out.size() - have : 1;
        const ssize_t n = ::read(fd, into, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(std::string("cannot be read: ") + std::strerror(errno));
        if (n == 0) break;
        if (into == &extra) {
            if (out.size() >= maxBytes) return tooLarge(out.size() + 1);
            out.push_back(extra);
            ++have;
            out.resize(std::min(maxBytes, out.size() + 4096));
            continue;
        }
        have += static_cast<std::size_t>(n);
    }
    // Cuts off the unused growth, or the tail of a file that shrank after its size was taken.
    out.resize(have);
    return out;
}

// The result of create_directories is ignored because it is also false when the folder already
// exists. The second check decides, and it fails if a plain file has that name.
bool Storage::EnsureDirectory(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    return fs::is_directory(path, ec);
}

bool Storage::WriteFileAtomic(const std::string& path, const void* data, std::size_t size, std::string* error) {
    const std::string tmp = path + ".tmp";
    auto fail = [&](const char* what, int err) {
        if (error) *error = std::string(what) + ": " + std::strerror(err);
        ::unlink(tmp.c_str());
        return false;
    };
    // Exclusive and never through a link: a name already taken (a save cut off before its rename,
    // or a link planted there to send the save elsewhere) is removed, the link itself and not its
    // target, and the temp file made afresh.
    constexpr int kCreate = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(tmp.c_str(), kCreate, 0644);
    if (fd < 0 && (errno == EEXIST || errno == ELOOP)) {
        if (::unlink(tmp.c_str()) != 0 && errno != ENOENT) return fail("cannot remove the stray temporary file", errno);
        fd = ::open(tmp.c_str(), kCreate, 0644);
    }
    if (fd < 0) {
        const int err = errno;
        // Not our file: leave whatever took the name again in the meantime alone.
        if (error) *error = std::string("cannot create the temporary file: ") + std::strerror(err);
        return false;
    }
    const auto* p = static_cast<const char*>(data);
    std::size_t left = size;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int err = n < 0 ? errno : EIO;
            ::close(fd);
            return fail("cannot write the temporary file", err);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0) {
        int err = errno;
        ::close(fd);
        return fail("cannot flush the temporary file", err);
    }
    if (::close(fd) != 0) return fail("cannot close the temporary file", errno);
    if (::rename(tmp.c_str(), path.c_str()) != 0) return fail("cannot replace the file", errno);
    // The rename itself lives in the folder: flush it too, or a power cut may bring the old file back.
    const std::string parent = fs::path(path).parent_path().string();
    const std::string dir = parent.empty() ? std::string(".") : parent;
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    AfterWrite();
    return true;
}

void Storage::SetWrittenHook(std::function<void()> hook) { WrittenHook() = std::move(hook); }

void PlayerPrefs::SetInt(const std::string& key, int value) { SetString(key, std::to_string(value)); }
int PlayerPrefs::GetInt(const std::string& key, int fallback) {
    auto& v = LoadedPrefs().values;
    auto it = v.find(key);
    if (it == v.end()) return fallback;
    // As std::stoi reads it (leading blanks, a sign, the digits up to the first other character),
    // without an exception for text that is no number or too large.
    const char* text = it->second.c_str();
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE || n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return fallback;
    return static_cast<int>(n);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    LoadedPrefs().values[key] = value;
    Save();
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& fallback) {
    auto& v = LoadedPrefs().values;
    auto it = v.find(key);
    return it == v.end() ? fallback : it->second;
}
bool PlayerPrefs::HasKey(const std::string& key) { return LoadedPrefs().values.count(key) > 0; }
void PlayerPrefs::DeleteAll() {
    LoadedPrefs().values.clear();
    Save();
}
void PlayerPrefs::Save() {
    Prefs& p = LoadedPrefs();
    std::string text;
    for (auto& [k, v] : p.values) text += Escape(k) + '=' + Escape(v) + '\n';
    // The save file's way: a fresh temp file of our own, flushed, renamed over the old one; a
    // failed write (a full disk) keeps the old preferences on disk.
    const std::string path = PrefsFile();
    std::string why;
    if (!Storage::WriteFileAtomic(path, text.data(), text.size(), &why))
        Log::Error("Could not write preferences to " + path + ": " + why);
}
void PlayerPrefs::Reload() { ThePrefs() = Prefs{}; }

namespace {
ScreenCapture::Hook& CaptureHook() {
    static ScreenCapture::Hook hook;
    return hook;
}
int gScreenW = 720, gScreenH = 1280;
}  // namespace

void ScreenCapture::SetHook(Hook hook) { CaptureHook() = std::move(hook); }
// Without a hook nothing is captured; otherwise the hook's own answer is returned.
bool ScreenCapture::CaptureScreenshot(const std::string& filename) {
    auto& hook = CaptureHook();
    if (!hook) return false;
    fs::path p(filename);
    std::string full = p.is_absolute() ? filename : Storage::PersistentDataPath() + "/" + filename;
    return hook(full);
}

int Screen::width() { return gScreenW; }
int Screen::height() { return gScreenH; }
// Zero or negative sizes become 1, so SetSize(0, 600) stores 1 by 600.
void Screen::SetSize(int w, int h) {
    gScreenW = w > 0 ? w : 1;
    gScreenH = h > 0 ? h : 1;
}

}  // namespace engine
