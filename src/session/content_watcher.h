#pragma once
// Notices when a designer saves a content file: game.json, animation.json, the publisher's
// settings or anything in levels/ (a file added, changed or removed). Polled from the frame
// loop; a change is reported once the files have kept still for a moment, so an editor that
// writes a file in several steps is read once, whole.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace outpost::session {

class ContentWatcher {
  public:
    static constexpr double kPollPeriod = 0.2;  // [s] between two looks at the files
    static constexpr double kSettle = 0.25;     // [s] the files keep still this long before a change counts

    explicit ContentWatcher(std::string dir);
    // Looks at the files when a poll period has passed since the last look (`now` [s], any
    // steady clock); true once per settled change.
    bool Poll(double now);
    const std::string& dir() const { return dir_; }

  private:
    using Stamps = std::map<std::string, std::pair<std::uintmax_t, std::int64_t>>;  // path -> size, mtime
    Stamps Read() const;
    std::string dir_;
    Stamps known_;    // as last reported (or at start)
    Stamps pending_;  // as last seen, while a change settles
    bool changing_ = false;
    double lastLook_ = -1e9, changedAt_ = 0.0;
};

}  // namespace outpost::session
