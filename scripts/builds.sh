#!/usr/bin/env bash
# Shared by ./test: the game alone in a Release build (build-release/, which the Debian package is
# made from) and in an unoptimised -O0 build (build-o0/), and the check that a seeded run reaches
# the same state hash in each of them, the sanitized build and build/. Sourced after setup.sh and
# sanitize.sh, not run.
set -euo pipefail

OUTPOST_RELEASE_BUILD="${OUTPOST_RELEASE_BUILD_DIR:-$OUTPOST_ROOT/build-release}"
OUTPOST_O0_BUILD="${OUTPOST_O0_BUILD_DIR:-$OUTPOST_ROOT/build-o0}"

# Builds only the game executable in `dir` with the given CMake options.
outpost_game_build() {
  local dir="$1"
  shift
  OUTPOST_BUILD="$dir" OUTPOST_BUILD_TARGET=outpost outpost_build -DOUTPOST_BUILD_TESTS=OFF -DOUTPOST_BUILD_BENCH=OFF "$@"
}

outpost_release_build() { outpost_game_build "$OUTPOST_RELEASE_BUILD" -DCMAKE_BUILD_TYPE=Release; }
outpost_o0_build() { outpost_game_build "$OUTPOST_O0_BUILD" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-O0 -DCMAKE_C_FLAGS_DEBUG=-O0; }

# The same seeded run (the test player, uneven frames) in every build: one hash, or a failure.
outpost_same_hash_everywhere() {
  local args=(--headless --autoplay --seconds 900 --seed 5 --jitter 0.4 --hitch 0.2) first="" failed=0 dir line hash
  for dir in "$OUTPOST_RELEASE_BUILD" "$OUTPOST_O0_BUILD" "$OUTPOST_SANITIZE_BUILD" "$OUTPOST_BUILD"; do
    [ -x "$dir/outpost" ] || continue
    local data
    data="$(mktemp -d)"
    line="$("$dir/outpost" "${args[@]}" --data-dir "$data" | tail -n 1)" || failed=1
    rm -rf "$data"
    hash="${line##*hash=}"
    echo "outpost: $(basename "$dir"): hash $hash"
    if [ -z "$first" ]; then first="$hash"; elif [ "$hash" != "$first" ]; then failed=1; fi
  done
  if [ "$failed" != 0 ]; then
    echo "outpost: a seeded run reached different states in different builds (${args[*]})" >&2
    return 1
  fi
}
