#pragma once
// The window's side of --watch: looks at the content folder before each frame, reloads the game
// from it when a file has changed (or F5 is pressed), and keeps what the screen tells the
// designer: "Content reloaded" for a moment after a good reload, the faults while there are any.
// Every reload and every fault is also printed on standard error.
#include <chrono>
#include <cstdint>

#include "render/screen_notice.h"
#include "session/content_watcher.h"

namespace outpost::session {
class GameSession;
struct RunSummary;
}  // namespace outpost::session

namespace outpost::app {

class ContentReload {
  public:
    static constexpr double kBannerSeconds = 2.0;  // [s] "Content reloaded" stays, then fades

    explicit ContentReload(session::GameSession& session);
    // Reads the content again now (F5, or a change seen).
    void Reload();
    // Before each frame: a settled change reloads; the banner fades.
    void BeforeFrame();
    const render::ScreenNotice& notice() const { return notice_; }
    // Adds reloads=N reload_faults=M to a summary.
    void Tell(session::RunSummary& summary) const;

  private:
    double Now() const;
    session::GameSession* session_;
    session::ContentWatcher watcher_;
    render::ScreenNotice notice_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    double bannerSince_ = -1e9;
    std::int32_t reloads_ = 0, faults_ = 0;
};

}  // namespace outpost::app
