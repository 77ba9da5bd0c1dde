#!/usr/bin/env bash
# Shared by ./test (after steps.sh): builds the suite with AddressSanitizer + UndefinedBehaviorSanitizer into
# build-sanitize/ and runs it. Sourced after setup.sh, not run.
set -euo pipefail

OUTPOST_SANITIZE_BUILD="${OUTPOST_SANITIZE_BUILD_DIR:-$OUTPOST_ROOT/build-sanitize}"

outpost_sanitize_build() {
  # The benchmarks measure speed, which a sanitized build does not have. -g1: a report's stack
  # names functions, files and lines from the line tables alone, and the build takes a fifth less
  # time than with full debugging information.
  local flags="-O2 -g1 -DNDEBUG"
  OUTPOST_BUILD="$OUTPOST_SANITIZE_BUILD" outpost_build -DOUTPOST_SANITIZE=ON -DOUTPOST_BUILD_BENCH=OFF \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$flags" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$flags"
}

# Runs every test that does not measure the real clock (labels matching realclock); arguments go
# to CTest.
# Any sanitizer report ends the program that made it with a failure, leaks included; the only
# suppressions are the GL driver's own allocations (tests/sanitize/lsan.supp says why).
outpost_sanitize_test() {
  # verify_asan_link_order=0: the preloaded keep_loaded library comes before ASan's runtime.
  export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1:verify_asan_link_order=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
  export LSAN_OPTIONS="suppressions=$OUTPOST_ROOT/tests/sanitize/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
  export LD_PRELOAD="$OUTPOST_SANITIZE_BUILD/liboutpost_keep_loaded.so${LD_PRELOAD:+:$LD_PRELOAD}"
  outpost_ctest_suite "$OUTPOST_SANITIZE_BUILD" -LE realclock "$@"
}
