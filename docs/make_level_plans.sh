#!/usr/bin/env bash
# Draws the plan of every shipped level into docs/levels/ (outpost --plan-view DIR). Run after a
# level changes; builds the game first when needed.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
binary="${OUTPOST_BINARY:-$root/build/outpost}"
[ -x "$binary" ] || cmake --build "$root/build" --target outpost -j "${OUTPOST_JOBS:-4}"
"$binary" --plan-view "$root/docs/levels" --content "$root/content"
