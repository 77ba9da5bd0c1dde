#!/usr/bin/env bash
# Shared by ./test: runs its steps one after another, each after an earlier one's failure too, with
# the time each takes, and ends the output with a summary of every step and of every failing step
# and test with the lines that say why, so that the end of a CI log tells the whole story. Sourced
# after setup.sh, not run.
set -euo pipefail

# Starts a run of steps; the summary is printed however the script ends.
outpost_steps_begin() {
  OUTPOST_STEPS_DIR="$(mktemp -d "${TMPDIR:-/tmp}/outpost-steps.XXXXXX")"
  OUTPOST_STEPS_START=$SECONDS
  OUTPOST_STEPS_FAILED=0
  : >"$OUTPOST_STEPS_DIR/steps"
  trap 'outpost_steps_summary; rm -rf "$OUTPOST_STEPS_DIR"' EXIT
}

# outpost_step NAME COMMAND...: runs the command (a function of the scripts, usually) with its output
# shown and kept, and records whether it passed and how long it took. Returns the command's status.
outpost_step() {
  local name="$1" slug status start
  shift
  slug="$(wc -l <"$OUTPOST_STEPS_DIR/steps")"
  start=$SECONDS
  echo "outpost: ---- $name (from $((start - OUTPOST_STEPS_START)) s)"
  set +e
  (
    set -e
    OUTPOST_STEP_WHY="$OUTPOST_STEPS_DIR/$slug.why"
    export OUTPOST_STEP_WHY
    "$@"
  ) 2>&1 | tee "$OUTPOST_STEPS_DIR/$slug.log"
  status=${PIPESTATUS[0]}
  set -e
  local verdict=passed
  if [ "$status" != 0 ]; then
    verdict=failed
    OUTPOST_STEPS_FAILED=1
  fi
  printf '%s\t%s\t%s\t%s\n' "$slug" "$verdict" "$((SECONDS - start))" "$name" >>"$OUTPOST_STEPS_DIR/steps"
  echo "outpost: ---- $name: $verdict in $((SECONDS - start)) s"
  return "$status"
}

# A step that cannot run because one before it failed: listed as failed with the reason.
outpost_step_skipped() {
  local name="$1" reason="$2" slug
  slug="$(wc -l <"$OUTPOST_STEPS_DIR/steps")"
  echo "  $reason" >"$OUTPOST_STEPS_DIR/$slug.why"
  printf '%s\t%s\t%s\t%s\n' "$slug" "not run" 0 "$name" >>"$OUTPOST_STEPS_DIR/steps"
  OUTPOST_STEPS_FAILED=1
  echo "outpost: ---- $name: not run ($reason)"
}

# ctest in `dir`, under a virtual X server when there is no display (the gui tests open windows).
outpost_ctest() {
  local dir="$1"
  shift
  (
    cd "$dir"
    if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
      exec xvfb-run -a -s "-screen 0 1280x1280x24" ctest "$@"
    fi
    exec ctest "$@"
  )
}

# outpost_ctest_suite DIR CTEST_ARGS...: the suite of one build folder, the longest tests first (their
# COST); the tests that fail run once more straight after, and scripts/test_summary.py decides the
# outcome and writes why each failed for the summary.
outpost_ctest_suite() {
  local dir="$1" jobs status=0 again=""
  shift
  jobs="${OUTPOST_JOBS:-$(nproc 2>/dev/null || echo 2)}"
  mkdir -p "$dir/Testing/Temporary"
  rm -f "$dir/Testing/outpost-first.xml" "$dir/Testing/outpost-again.xml" "$dir/Testing/Temporary/LastTestsFailed.log"
  outpost_ctest "$dir" --output-on-failure -j "$jobs" --output-junit "$dir/Testing/outpost-first.xml" "$@" || status=$?
  if [ "$status" != 0 ] && [ -s "$dir/Testing/Temporary/LastTestsFailed.log" ]; then
    echo "outpost: the tests that failed, once more:"
    outpost_ctest "$dir" --output-on-failure -j "$jobs" --rerun-failed --output-junit "$dir/Testing/outpost-again.xml" "$@" || true
    again="$dir/Testing/outpost-again.xml"
  fi
  python3 "$OUTPOST_ROOT/scripts/test_summary.py" --build "$dir" --first "$dir/Testing/outpost-first.xml" \
    ${again:+--second "$again"} --status "$status" --out "${OUTPOST_STEP_WHY:-/dev/stdout}"
}

# The list of steps with their times, then what failed and why.
outpost_steps_summary() {
  [ -n "${OUTPOST_STEPS_DIR:-}" ] && [ -f "$OUTPOST_STEPS_DIR/steps" ] || return 0
  local slug verdict seconds name any=0
  echo
  echo "outpost: ==== summary ($((SECONDS - OUTPOST_STEPS_START)) s in all)"
  while IFS=$'\t' read -r slug verdict seconds name; do
    printf 'outpost:   %-7s %5s s  %s\n' "$verdict" "$seconds" "$name"
  done <"$OUTPOST_STEPS_DIR/steps"
  while IFS=$'\t' read -r slug verdict seconds name; do
    local why="$OUTPOST_STEPS_DIR/$slug.why"
    if [ -s "$why" ]; then
      [ "$any" = 1 ] || echo "outpost: ==== what failed, passed only on a second run or skipped, and why"
      any=1
      echo "outpost: $name ($verdict):"
      cat "$why"
    elif [ "$verdict" != passed ]; then
      [ "$any" = 1 ] || echo "outpost: ==== what failed, passed only on a second run or skipped, and why"
      any=1
      echo "outpost: $name ($verdict), its last lines:"
      grep -v '^\s*$' "$OUTPOST_STEPS_DIR/$slug.log" | tail -n 12 | sed 's/^/      /'
    fi
  done <"$OUTPOST_STEPS_DIR/steps"
  if [ "$OUTPOST_STEPS_FAILED" = 0 ]; then
    echo "outpost: ==== every step passed"
  else
    echo "outpost: ==== FAILED"
  fi
}
