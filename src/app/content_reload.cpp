/*
 * Turns a settled change in the watched folder, or a direct call, into a reload of the session,
 * and keeps the notice for the screen in step with the result. BeforeFrame polls the watcher and
 * then ages the banner. Reload replaces the notice and stamps the banner's start, and Tell copies
 * out the two counters that Reload raises.
 */
#include "app/content_reload.h"

#include <algorithm>
#include <cstdio>

#include "content/content_loader.h"
#include "session/game_session.h"
#include "session/run_summary.h"

namespace outpost::app {

ContentReload::ContentReload(session::GameSession& session) : session_(&session), watcher_(session.content().dir) {
    std::fprintf(stderr, "outpost: watching %s for changes (F5 reloads)\n",
                 content::DisplayPath(watcher_.dir()).c_str());
}

double ContentReload::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void ContentReload::Reload() {
    std::vector<content::ContentError> faults;
    if (session_->ReloadContent(faults)) {
        ++reloads_;
        notice_.faults.clear();
        notice_.banner = "Content reloaded";
        bannerSince_ = Now();
        for (const auto& w : session_->contentWarnings()) std::fprintf(stderr, "warning: %s\n", w.ToString().c_str());
        std::fprintf(stderr, "outpost: content reloaded (%zu levels); level %d starts again\n",
                     session_->content().levels.size(), session_->Summary().level + 1);
        return;
    }
    // Counts refused reloads, not single faults: one reload with three faults adds one here and
    // three lines to the notice.
    ++faults_;
    notice_.banner.clear();
    notice_.faults.clear();
    for (const auto& f : faults) {
        notice_.faults.push_back(f.ToString());
        std::fprintf(stderr, "%s\n", f.ToString().c_str());
    }
    std::fprintf(stderr, "outpost: %zu content %s; the game plays on with the content it had\n", faults.size(),
                 faults.size() == 1 ? "fault" : "faults");
}

void ContentReload::BeforeFrame() {
    const double now = Now();
    if (watcher_.Poll(now)) Reload();
    if (notice_.banner.empty()) return;
    // The clock is read again because a Reload just above may have set bannerSince_ later than
    // `now`.
    const double shown = Now() - bannerSince_;
    // Full strength for two seconds, then a half-second fade: at 2.25 s this is 1 - 0.25 / 0.5 =
    // 0.5.
    notice_.bannerAlpha = static_cast<float>(std::clamp(1.0 - (shown - kBannerSeconds) / 0.5, 0.0, 1.0));
    if (shown > kBannerSeconds + 0.5) notice_.banner.clear();
}

void ContentReload::Tell(session::RunSummary& summary) const {
    summary.watching = true;
    summary.reloads = reloads_;
    summary.reloadFaults = faults_;
}

}  // namespace outpost::app
