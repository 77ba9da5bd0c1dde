/*
 * Detects content edits by comparing snapshots of file sizes and modification times. Poll moves
 * from idle to settling when a snapshot differs from the last reported one, and reports once the
 * files have stopped changing.
 */
#include "session/content_watcher.h"

namespace outpost::session {

namespace fs = std::filesystem;

ContentWatcher::ContentWatcher(std::string dir) : dir_(std::move(dir)) { known_ = Read(); }

ContentWatcher::Stamps ContentWatcher::Read() const {
    Stamps out;
    auto stamp = [&](const fs::path& p) {
        std::error_code ec;
        // A missing file gets no entry, so a removal shows up as a difference between snapshots.
        if (!fs::is_regular_file(p, ec)) return;
        const std::uintmax_t size = fs::file_size(p, ec);
        if (ec) return;
        const auto time = fs::last_write_time(p, ec);
        if (ec) return;
        out[p.generic_string()] = {size, static_cast<std::int64_t>(time.time_since_epoch().count())};
    };
    const fs::path root(dir_);
    for (const char* name : {"game.json", "animation.json", "publisher_settings.json"}) stamp(root / name);
    std::error_code ec;
    for (fs::directory_iterator it(root / "levels", ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json") stamp(it->path());
    return out;
}

bool ContentWatcher::Poll(double now) {
    if (now - lastLook_ < kPollPeriod) return false;
    lastLook_ = now;
    Stamps seen = Read();
    if (!changing_) {
        if (seen == known_) return false;
        changing_ = true;
        changedAt_ = now;
        pending_ = std::move(seen);
        return false;
    }
    if (seen != pending_) {
        // Still being written: wait for it to keep still.
        changedAt_ = now;
        pending_ = std::move(seen);
        return false;
    }
    // With looks at 1.0, 1.2 and 1.4 s and a change first seen at 1.0, the second look is too
    // early (0.2 < 0.25) and the third reports it.
    if (now - changedAt_ < kSettle) return false;
    changing_ = false;
    known_ = std::move(pending_);
    return true;
}

}  // namespace outpost::session
