// A long headless run of the test player: memory must not grow with game time. Reported are the
// resident memory the run gained after its first hour and the renderers' list at the end (slots,
// holes of freed renderers included), next to the renderers alive: a list that kept every
// renderer ever made would grow by thousands an hour.
#include <benchmark/benchmark.h>

#include <cstdio>

#include <unistd.h>

#include "game_fixture.h"
#include "platform/render_model/mesh_renderer.h"
#include "platform/world.h"

using namespace outpost;

namespace {

// [KiB] resident memory now (not the peak, so that a later drop shows).
double ResidentKiB() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / 1024.0;
}

void BM_LongHeadlessRun(benchmark::State& state) {
    const double seconds = static_cast<double>(state.range(0));
    for (auto _ : state) {
        const bench::DataDir dir("long-run-bench");
        auto session = bench::StartGame(state, dir);
        if (!session) return;
        session->SetAutoPlay();
        session->StepSeconds(3600.0);
        const double afterAnHour = ResidentKiB();
        session->StepSeconds(seconds - 3600.0);
        state.counters["rss_growth_kib"] = ResidentKiB() - afterAnHour;
        state.counters["renderer_slots"] = static_cast<double>(engine::RenderRegistry::slotCount());
        state.counters["renderers"] = static_cast<double>(engine::RenderRegistry::renderers().size());
    }
}
BENCHMARK(BM_LongHeadlessRun)->Arg(20000)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
