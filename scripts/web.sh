#!/usr/bin/env bash
# Shared by ./play --web and ./test: installs what the browser build and its tests need, builds
# the page into build-web/site/ and runs the browser tests. Sourced after setup.sh, not run.
set -euo pipefail

OUTPOST_WEB_BUILD="${OUTPOST_WEB_BUILD_DIR:-$OUTPOST_ROOT/build-web}"
OUTPOST_WEB_SITE="$OUTPOST_WEB_BUILD/site"

# Debian's emscripten (3.1.6) with the acorn module its optimiser needs, fontTools, which cuts
# the font down, and npm for web/package.json (terser, which minifies the page's JavaScript, and
# the tests' package). The header-only libraries and the font come from OUTPOST_PACKAGES.
OUTPOST_WEB_PACKAGES=(
  "emscripten:/usr/bin/emcc"
  "node-acorn:/usr/share/nodejs/acorn/package.json"
  "python3-fonttools:/usr/lib/python3/dist-packages/fontTools/subset/__init__.py"
  "nodejs:/usr/bin/node"
  "npm:/usr/bin/npm"
)
# The browser the tests drive.
OUTPOST_WEB_TEST_PACKAGES=(
  "chromium:/usr/bin/chromium"
)

# Recast/Detour are compiled for the browser from the upstream commit Debian's librecast-dev is
# built from. Where GitHub is out of reach, a checkout of it is used: $OUTPOST_RECAST_SOURCE, or
# the one kept beside the project.
outpost_recast_source() {
  if [ -n "${OUTPOST_RECAST_SOURCE:-}" ]; then
    echo "$OUTPOST_RECAST_SOURCE"
    return
  fi
  outpost_third_party_source recastnavigation-e75adf8 Detour/Include/DetourNavMesh.h
}

outpost_web_build() {
  local jobs recast
  jobs="${OUTPOST_JOBS:-$(nproc 2>/dev/null || echo 2)}"
  # Without it every optimised link fails with "Cannot find module 'acorn'". EM_CACHE stays
  # unset: Debian's emscripten ships a frozen cache of its system libraries.
  export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
  unset EM_CACHE
  local args=(-DCMAKE_BUILD_TYPE=Release)
  recast="$(outpost_recast_source)"
  [ -n "$recast" ] && args+=("-DFETCHCONTENT_SOURCE_DIR_RECASTNAVIGATION=$recast")
  local libm
  libm="$(outpost_openlibm_args)"
  [ -n "$libm" ] && args+=("$libm")
  # emcmake announces its cmake line on stderr; only cmake's own complaints are shown.
  # terser, which minifies the page's JavaScript, comes with the test package.
  outpost_web_test_modules || echo "outpost: the web packages could not be installed; the page's JavaScript is not minified" >&2
  emcmake cmake -S "$OUTPOST_ROOT" -B "$OUTPOST_WEB_BUILD" "${args[@]}" >/dev/null 2> >(grep -v '^configure: ' >&2)
  cmake --build "$OUTPOST_WEB_BUILD" -j "$jobs"
}

# The web packages, exactly as the lock file has them (terser for the build; puppeteer-core, which
# downloads no browser, for the tests).
outpost_web_test_modules() {
  local dir="$OUTPOST_ROOT/web"
  if [ ! -f "$dir/node_modules/.package-lock.json" ] || ! cmp -s "$dir/package-lock.json" "$dir/node_modules/.outpost-lock"; then
    (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$dir/package-lock.json" "$dir/node_modules/.outpost-lock"
  fi
}

# One file at a time: the pages of one file measure their frames and their touch, which the pages
# of another, on the same processors, would slow (the record-crossing file plays 150 s in two).
outpost_web_test() {
  local file failed=0
  outpost_web_test_modules
  local out
  out="$(mktemp)"
  for file in "$OUTPOST_ROOT"/web/tests/*.test.mjs; do
    if ! OUTPOST_WEB_SITE="$OUTPOST_WEB_SITE" OUTPOST_NATIVE_BINARY="${OUTPOST_BUILD:-$OUTPOST_ROOT/build}/outpost" \
      node --test --test-reporter=spec "$file" 2>&1 | tee "$out"; then
      failed=1
      # For ./test's summary: the reporter's own list of the failing tests with their errors.
      if [ -n "${OUTPOST_STEP_WHY:-}" ]; then
        echo "  web/tests/$(basename "$file"):" >>"$OUTPOST_STEP_WHY"
        if grep -q 'failing tests:' "$out"; then
          sed -n '/failing tests:/,$p' "$out" | tail -n +2 | grep -v '^\s*$' | head -n 40 | sed 's/^/      /' >>"$OUTPOST_STEP_WHY"
        else
          grep -v '^\s*$' "$out" | tail -n 12 | sed 's/^/      /' >>"$OUTPOST_STEP_WHY"
        fi
      fi
    fi
  done
  rm -f "$out"
  return "$failed"
}
