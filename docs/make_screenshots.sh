#!/usr/bin/env bash
# Renders the screenshots in docs/screenshots/ with the game's own screenshot mode and the test
# player (--autoplay), at fixed seeds so the same build gives the same pictures. Needs a display;
# without one it runs itself under xvfb-run. Usage: docs/make_screenshots.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
out="$here/screenshots"
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  exec xvfb-run -a -s "-screen 0 1280x1280x24" "$0" "$@"
fi
mkdir -p "$out"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
shot() {  # name seconds seed [more flags]
  local name="$1" seconds="$2" seed="$3"
  shift 3
  "$build/outpost" --screenshot "$out/$name.png" --seconds "$seconds" --seed "$seed" --autoplay \
    --data-dir "$data/$name" "$@" >/dev/null
}
shot intro 1.5 1                  # the flying camera over the enemy line, the level's title
shot first_steps 7.4 1            # the first steps' pointer over a buy zone, its hint below
shot base_open_buildings 55 1     # the hospital paid for, its slots and bars
shot danger_zone 84 1             # a grenade's blast and danger ring among allied riflemen
shot rescue 18.5 1                # a wounded ally flying onto the player's stretcher
shot carrying 132.5 1             # three wounded on the stretcher, one above the other
shot capture_call 144 1           # the last enemy down: "Capture the flag!"
shot capture_pointer 156 1        # the pointer over the flag's zone, its ring the zone's size
shot capture 159.5 1              # the enemy flag comes down
shot captured 162.3 1             # the allied flag up
shot level_complete 163.2 1       # "Level 1 complete", the confetti and the level's figures
# One moment of play at the phone sizes the interface is laid out for, upright and on its side:
# the same share of the short side for every label, sign and figure.
for size in 360x640 390x844 720x1280 1080x2400 640x360 844x390 1280x720 2400x1080; do
  shot "size_$size" 55 1 --size "$size"
done
# The player behind the hospital, drawn through it as a silhouette (a scripted walk).
"$build/outpost" --screenshot "$out/silhouette.png" --seconds 12 --seed 1 --input "$here/silhouette_walk.json" \
  --data-dir "$data/silhouette" >/dev/null
# The full battle of the render benchmark: 120 soldiers, projectiles in flight, explosions.
if [ -x "$build/bench_render" ]; then
  OUTPOST_BENCH_PICTURE="$out/battle_120_soldiers.png" "$build/bench_render" \
    --benchmark_filter=BM_BattleFrame --benchmark_min_time=0.2 >/dev/null 2>&1 || true
fi
echo "screenshots written to $out"
