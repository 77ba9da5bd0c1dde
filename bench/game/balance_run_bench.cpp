// One run of the balance report: the campaign's last level played from its start by the test
// player until its first win, headless at 1/60 s a frame, with the content read and every level's
// navigation baked first, as each job of `outpost --balance` does. The whole report plays 8 levels
// x 5 seeds of such runs, spread over the machine's cores.
#include <benchmark/benchmark.h>

#include "content/content_loader.h"
#include "game_fixture.h"
#include "session/balance_run.h"

namespace {

using outpost::autoplay::PlaySkill;

void BM_BalanceRun(benchmark::State& state) {
    const outpost::bench::DataDir dir("balance-run-bench");
    const auto skill = static_cast<PlaySkill>(state.range(0));
    double gameSeconds = 0.0;
    for (auto _ : state) {
        const auto run =
            outpost::session::PlayBalanceRun(outpost::content::DefaultContentDir(), dir.path(), 7, 1, skill);
        if (!run.won) state.SkipWithError("the run was not won");
        gameSeconds = run.winSeconds;
    }
    state.counters["game_s"] = gameSeconds;
    state.SetLabel(std::string(outpost::autoplay::NameOf(skill)));
}
BENCHMARK(BM_BalanceRun)
    ->Arg(static_cast<int>(PlaySkill::Expert))
    ->Arg(static_cast<int>(PlaySkill::Casual))
    ->Unit(benchmark::kMillisecond);

}  // namespace
