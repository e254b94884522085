#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Amarel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the tree before it is built: every C++ file as .clang-format lays it out, and the
# licence lines at the head of every source file. Names each offending file; exits 1 if any.
#   scripts/lint.sh         check (CI runs this before the build)
#   scripts/lint.sh --fix   reformat and add the missing licence lines (scripts/format.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

mode=check
case "${1:-}" in
  "") ;;
  --fix) mode=fix ;;
  *) echo "usage: $0 [--fix]" >&2; exit 2 ;;
esac

# Debian 12's clang-format is version 14; another version lays some code out differently.
clang_format=${CLANG_FORMAT:-}
if [ -z "$clang_format" ]; then
  for c in clang-format-14 clang-format; do
    if command -v "$c" >/dev/null; then clang_format=$c; break; fi
  done
fi
if [ -z "$clang_format" ]; then
  echo "lint: clang-format is not installed (scripts/setup-deps.sh installs it)" >&2
  exit 2
fi
if ! "$clang_format" --version | grep -q 'version 14\.'; then
  echo "lint: warning: $("$clang_format" --version) is not clang-format 14" >&2
fi

# Tracked and new files that git does not ignore, so build directories never count.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' all < <(git ls-files -z --cached --others --exclude-standard)
else
  mapfile -d '' all < <(find . -path './build*' -prune -o -path './.git' -prune -o \
                             -type f -printf '%P\0')
fi

cxx=()
licensed=()
for f in "${all[@]}"; do
  [ -f "$f" ] || continue # deleted but still in the index
  case "${f##*/}" in
    *.cpp|*.cc|*.cxx|*.c|*.h|*.hpp) cxx+=("$f"); licensed+=("$f") ;;
    *.qml|*.js|*.cmake|CMakeLists.txt|*.sh|*.py) licensed+=("$f") ;;
    ?*.*) ;;
    *) # an extension-less script
       if [ "$(head -c 2 "$f")" = '#!' ]; then licensed+=("$f"); fi ;;
  esac
done

status=0
if [ "$mode" = fix ]; then
  printf '%s\0' "${cxx[@]}" | xargs -0 -r -n 40 -P "$(nproc)" "$clang_format" -i
  python3 scripts/spdx.py --fix "${licensed[@]}" || status=1
  exit $status
fi

# --dry-run reports every change it would make as "FILE:LINE:COL: error: ..."; one name each.
# Each batch writes to its own file: parallel runs would interleave their lines.
out_dir=$(mktemp -d)
trap 'rm -rf "$out_dir"' EXIT
printf '%s\0' "${cxx[@]}" |
  xargs -0 -r -n 40 -P "$(nproc)" sh -c \
    'cf=$1; shift; exec "$cf" --dry-run --Werror "$@" 2>"$(mktemp -p "$0")"' "$out_dir" "$clang_format" || true
format_out=$(cat "$out_dir"/* 2>/dev/null || true)
mapfile -t unformatted < <(printf '%s\n' "$format_out" |
                           sed -n 's/^\(.*\):[0-9]*:[0-9]*: \(error\|warning\): .*/\1/p' | sort -u)
if [ ${#unformatted[@]} -gt 0 ]; then
  printf 'not as .clang-format lays it out: %s\n' "${unformatted[@]}"
  status=1
elif printf '%s\n' "$format_out" | grep -q .; then
  # Anything else it says (a broken .clang-format, an unreadable file) fails the step too.
  printf '%s\n' "$format_out" >&2
  status=1
fi

python3 scripts/spdx.py --check "${licensed[@]}" || status=1

if [ $status -ne 0 ]; then
  echo "lint: failed; scripts/format.sh mends both kinds of finding" >&2
fi
exit $status
