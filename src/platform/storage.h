#pragma once
// Files the game keeps between runs: the persistent data folder, a key-value preference store,
// and the screen-capture hook that the renderer fills in.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {

class Storage {
  public:
    // The application's persistent data folder. Default: $XDG_DATA_HOME/outpost (or
    // ~/.local/share/outpost); $OUTPOST_DATA_DIR overrides it, and so does SetPersistentDataPath
    // (the --data-dir flag). The folder is created on first use.
    static const std::string& PersistentDataPath();
    static void SetPersistentDataPath(std::string path);
    static bool FileExists(const std::string& path);
    // The whole file as text; false when it cannot be read.
    static bool ReadTextFile(const std::string& path, std::string& out);
    // The bytes of a file read from outside (content, timelines, published values): only a
    // regular file (a FIFO, a device or a folder is refused without blocking on it) of at most
    // `maxBytes`, and never more than that read into memory, even when the file grows meanwhile.
    // nullopt with the reason in *error ("is a folder, not a file", "is too large ...").
    static std::optional<std::string> ReadBoundedFile(const std::string& path, std::size_t maxBytes,
                                                      std::string* error);
    // Creates missing folders of `path`; false when that fails.
    static bool EnsureDirectory(const std::string& path);
    // Replaces the file at `path` with `size` bytes so that a crash never leaves a half-written
    // file: writes `path` + ".tmp" in the same folder, flushes it to disk, renames it over `path`
    // and flushes the folder. The temp file is always a fresh one of our own (created exclusively,
    // never through a link): whatever stands at its name, a link planted there included, is
    // removed, not followed. On failure removes the temp file, leaves `path` as it was and returns
    // false with the reason in *error.
    static bool WriteFileAtomic(const std::string& path, const void* data, std::size_t size,
                                std::string* error = nullptr);
    // Called after every file written through Storage or PlayerPrefs, so a platform that keeps
    // the data folder in memory (the browser, which copies it to IndexedDB) can make it last.
    static void SetWrittenHook(std::function<void()> hook);
};

// Key-value preferences kept in "prefs.txt" in the persistent data folder, one "key=value" line
// each (keys and values escaped). Loaded lazily, written on Save and on every change.
class PlayerPrefs {
  public:
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int fallback = 0);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static bool HasKey(const std::string& key);
    static void DeleteAll();
    static void Save();
    // Forgets what was loaded, so the next read loads the file again (tests switch folders).
    static void Reload();
};

class ScreenCapture {
  public:
    // Writes the next rendered frame to `path` (relative paths land in the persistent data folder).
    using Hook = std::function<bool(const std::string& path)>;
    static void SetHook(Hook hook);
    // False when nothing can capture (headless); the request is then dropped.
    static bool CaptureScreenshot(const std::string& filename);
};

// Pixel size of the screen (window framebuffer); 720 x 1280 until a window reports its own.
class Screen {
  public:
    static int width();
    static int height();
    static void SetSize(int width, int height);
};

}  // namespace engine
