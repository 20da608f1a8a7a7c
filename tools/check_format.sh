#!/usr/bin/env bash
# Checks that every C++ file of the tree is as the house's .clang-format writes it. Fast (no
# build): run it before the build. Lists each file that differs and exits 1 if any does.
#   tools/check_format.sh          every tracked .h/.cpp under src, tests, bench, fuzz, tools
#   tools/check_format.sh FILE...  only these
# To mend a file: clang-format -i FILE (or git clang-format on what you changed).
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "check_format: clang-format is missing (apt-get install clang-format)" >&2
  exit 2
fi
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- 'src/*.h' 'src/*.cpp' 'tests/*.h' 'tests/*.cpp' \
    'bench/*.h' 'bench/*.cpp' 'fuzz/*.h' 'fuzz/*.cpp' 'tools/*.h' 'tools/*.cpp')
fi
# --dry-run --Werror names every file that would change; -j runs them side by side.
bad=$(printf '%s\0' "${files[@]}" |
  xargs -0 -n 16 -P "$(nproc 2>/dev/null | awk '{print ($1 > 8) ? 8 : $1}')" \
    "$format" --style=file --dry-run --Werror 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u || true)
if [ -n "$bad" ]; then
  echo "check_format: not in the house style (clang-format -i FILE mends it):" >&2
  printf '  %s\n' $bad >&2
  echo "check_format: $(printf '%s\n' $bad | wc -l) of ${#files[@]} files differ" >&2
  exit 1
fi
echo "check_format: ${#files[@]} files in the house style"
