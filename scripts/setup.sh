#!/usr/bin/env bash
# Shared by ./play and ./test: installs the Debian packages the build needs, then configures and
# builds into build/. Sourced, not run.
set -euo pipefail

OUTPOST_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
OUTPOST_BUILD="${OUTPOST_BUILD_DIR:-$OUTPOST_ROOT/build}"

# Debian packages, each with the file that tells us it is there.
OUTPOST_PACKAGES=(
  "cmake:/usr/bin/cmake"
  "g++:/usr/bin/g++"
  "libglm-dev:/usr/include/glm/glm.hpp"
  "librecast-dev:/usr/include/recastnavigation/Recast.h"
  "nlohmann-json3-dev:/usr/include/nlohmann/json.hpp"
  "libstb-dev:/usr/include/stb/stb_truetype.h"
  "libglfw3-dev:/usr/include/GLFW/glfw3.h"
  "libgl-dev:/usr/include/GL/gl.h"
  "libgl1-mesa-dri:/usr/lib/x86_64-linux-gnu/dri"
  "libopenal-dev:/usr/include/AL/al.h"
  "libgtest-dev:/usr/include/gtest/gtest.h"
  "libgmock-dev:/usr/include/gmock/gmock.h"
  "libbenchmark-dev:/usr/include/benchmark/benchmark.h"
  "fonts-dejavu-core:/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "xvfb:/usr/bin/Xvfb"
  "xauth:/usr/bin/xauth"
)

# Installs the packages of the given "package:probe" entries (default: OUTPOST_PACKAGES) whose
# probe file is missing.
outpost_install_packages() {
  local missing=()
  local entries=("$@")
  [ ${#entries[@]} -eq 0 ] && entries=("${OUTPOST_PACKAGES[@]}")
  for entry in "${entries[@]}"; do
    local pkg="${entry%%:*}" probe="${entry#*:}"
    [ -e "$probe" ] || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "outpost: installing missing packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      sudo="sudo"
    else
      echo "outpost: these Debian packages are missing and I cannot install them without root:" >&2
      echo "    sudo apt-get install -y ${missing[*]}" >&2
      exit 1
    fi
  fi
  if ! $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"; then
    $sudo apt-get update -q && $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" || {
      echo "outpost: apt-get failed; install by hand with:" >&2
      echo "    sudo apt-get install -y ${missing[*]}" >&2
      exit 1
    }
  fi
}

# A third-party source the build names by its upstream commit (FetchContent): where GitHub is out of
# reach, the checkout kept beside the project is used. Prints the folder holding <probe>, or nothing.
outpost_third_party_source() {
  local name="$1" probe="$2" dir
  for dir in "$OUTPOST_ROOT/../shared/third_party/$name" "/work/shared/third_party/$name"; do
    if [ -f "$dir/$probe" ]; then
      (cd "$dir" && pwd)
      return
    fi
  done
}

# OpenLibm, the portable maths every build compiles: $OUTPOST_OPENLIBM_SOURCE or the kept checkout.
outpost_openlibm_args() {
  local dir="${OUTPOST_OPENLIBM_SOURCE:-$(outpost_third_party_source openlibm-82e90ae src/e_powf.c)}"
  [ -n "$dir" ] && echo "-DFETCHCONTENT_SOURCE_DIR_OPENLIBM=$dir"
  return 0
}

outpost_build() {
  local jobs
  jobs="${OUTPOST_JOBS:-$(nproc 2>/dev/null || echo 2)}"  # OUTPOST_JOBS caps the parallel jobs
  local launcher=()
  # A compiler cache, where the machine has one, makes rebuilds of other checkouts cheap; paths are
  # taken relative to the checkout so that two checkouts share their objects.
  if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$OUTPOST_ROOT}"
  fi
  local libm
  libm="$(outpost_openlibm_args)"
  cmake -S "$OUTPOST_ROOT" -B "$OUTPOST_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${libm:+"$libm"} "${launcher[@]}" "$@" >/dev/null
  # OUTPOST_BUILD_TARGET builds one target (and what it needs) instead of everything.
  cmake --build "$OUTPOST_BUILD" -j "$jobs" ${OUTPOST_BUILD_TARGET:+--target "$OUTPOST_BUILD_TARGET"}
}
