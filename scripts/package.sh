#!/usr/bin/env bash
# The Debian package: made with cpack from a build folder, unpacked into an empty folder as a fresh
# machine would hold it, and played from / for ten seconds. Sourced after setup.sh by ./test, or
# run: scripts/package.sh [BUILD_DIR] (default: the Release build in build-release/, built first).
set -euo pipefail

OUTPOST_PACKAGE_PACKAGES=("dpkg-dev:/usr/bin/dpkg-shlibdeps")

# Makes the .deb in the build folder and prints its path.
outpost_package() {
  local build="$1"
  (cd "$build" && cpack -G DEB >/dev/null)
  ls -t "$build"/outpost_*_*.deb | head -n 1
}

# Unpacks the package into an empty folder and plays it from /, with no build or source folder in
# reach: the content must be found beside the installed executable.
outpost_package_test() {
  local build="$1" deb root out status
  deb="$(outpost_package "$build")"
  echo "outpost: the Debian package $(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"
  root="$(mktemp -d)"
  dpkg-deb -x "$deb" "$root"
  for f in usr/bin/outpost usr/share/outpost/content/game.json usr/share/applications/io.github.outpost_game.Outpost.desktop \
           usr/share/metainfo/io.github.outpost_game.Outpost.metainfo.xml; do
    [ -e "$root/$f" ] || { echo "outpost: the package lacks /$f" >&2; rm -rf "$root"; return 1; }
  done
  out="$(cd / && "$root/usr/bin/outpost" --headless --seconds 10 --seed 1 --data-dir "$root/data" 2>&1)" && status=0 || status=$?
  rm -rf "$root"
  if [ "$status" != 0 ] || ! grep -q 'hash=' <<<"$out"; then
    echo "outpost: the unpacked package did not play from /: exit $status" >&2
    echo "$out" >&2
    return 1
  fi
  echo "outpost: the unpacked package played ten seconds from /: ${out##* }"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  source "$(dirname "$0")/setup.sh"
  source "$OUTPOST_ROOT/scripts/sanitize.sh"
  source "$OUTPOST_ROOT/scripts/builds.sh"
  outpost_install_packages "${OUTPOST_PACKAGE_PACKAGES[@]}"
  build="${1:-$OUTPOST_RELEASE_BUILD}"
  [ -n "${1:-}" ] || outpost_release_build >/dev/null
  outpost_package_test "$build"
fi
