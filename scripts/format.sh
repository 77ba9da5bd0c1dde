#!/usr/bin/env bash
# Shared by ./test: checks that every C++ file is formatted as .clang-format says, without
# rewriting any. Sourced after setup.sh, not run. To format a file: clang-format -i FILE.
set -euo pipefail

OUTPOST_FORMAT_PACKAGES=("clang-format:/usr/bin/clang-format")

# The project's C++ files: tracked and new ones, when this is a git checkout.
outpost_cxx_files() {
  if git -C "$OUTPOST_ROOT" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -C "$OUTPOST_ROOT" ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h'
  else
    (cd "$OUTPOST_ROOT" && find src tests bench fuzz -name '*.cpp' -o -name '*.h' | tr '\n' '\0')
  fi
}

# Names every file that differs from its formatting, with the first place of the first one, and
# fails.
outpost_format_check() {
  local jobs bad
  jobs="${OUTPOST_JOBS:-$(nproc 2>/dev/null || echo 2)}"
  echo "outpost: checking the formatting of the C++ files ($(clang-format --version | sed 's/.*version \([0-9.]*\).*/clang-format \1/'))"
  bad="$(cd "$OUTPOST_ROOT" && outpost_cxx_files | xargs -0 -n 16 -P "$jobs" sh -c \
    'for f; do clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || echo "$f"; done' sh | sort)"
  [ -z "$bad" ] && return 0
  echo "outpost: $(wc -l <<<"$bad") C++ file(s) are not formatted as .clang-format says (clang-format -i FILE formats one):" >&2
  sed 's/^/    /' <<<"$bad" >&2
  (cd "$OUTPOST_ROOT" && clang-format --dry-run --Werror --ferror-limit=1 "$(head -n 1 <<<"$bad")" 2>&1 | head -n 3) >&2
  return 1
}
