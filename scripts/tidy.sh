#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Amarel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs clang-tidy with the checks of .clang-tidy over the own sources of the given CMake
# targets (default: every target), and over the project headers they include. Prints each
# finding and a count per check; exits 1 if any.
#   scripts/tidy.sh [-j JOBS] [TARGET...]      e.g. scripts/tidy.sh amarel_crypto amarel_widget
# Generated code (moc, QML caches, resources) is left out. The ci preset compiles in unity
# batches through a shared precompiled header, so its compile commands name no single source;
# build/tidy is the same preset configured without both, where only the targets' code
# generators run (sources include what moc writes), never a compiler.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=build/tidy
jobs=$(nproc)
if [ "${1:-}" = -j ]; then jobs=$2; shift 2; fi

tidy=${CLANG_TIDY:-}
if [ -z "$tidy" ]; then
  for c in clang-tidy-14 clang-tidy; do
    if command -v "$c" >/dev/null; then tidy=$c; break; fi
  done
fi
[ -n "$tidy" ] || { echo "tidy: clang-tidy is not installed (apt-get install clang-tidy)" >&2; exit 2; }

if [ ! -f "$build/compile_commands.json" ]; then
  cmake --preset ci -B "$build" -DCMAKE_UNITY_BUILD=OFF -DAMAREL_PRECOMPILE=OFF \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
fi

# The files of each target, read from the "-o DIR/CMakeFiles/TARGET.dir/..." of its commands.
mapfile -t files < <(python3 - "$build/compile_commands.json" "$root" "$@" <<'EOF'
import json, re, sys
db, root, wanted = sys.argv[1], sys.argv[2] + "/", set(sys.argv[3:])
for entry in json.load(open(db)):
    m = re.search(r" -o \S*?CMakeFiles/([^/ ]+)\.dir/", entry["command"])
    f = entry["file"]
    if not m or not f.startswith(root) or f.startswith(root + "build"):
        continue
    if not wanted or m.group(1) in wanted:
        print(m.group(1) + " " + f)
EOF
)
if [ ${#files[@]} -eq 0 ]; then
  echo "tidy: no sources for: ${*:-any target}" >&2
  exit 2
fi
mapfile -t targets < <(printf '%s\n' "${files[@]}" | cut -d' ' -f1 | sort -u)
mapfile -t sources < <(printf '%s\n' "${files[@]}" | cut -d' ' -f2- | sort -u)

# moc's output is included by some sources ("X.moc"). moc is run straight from each target's
# autogen settings: its ninja target would first build every library the target links.
config=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
for t in "${targets[@]}"; do
  info=$(find "$root/$build" -path "*/CMakeFiles/${t}_autogen.dir/AutogenInfo.json" -print -quit)
  if [ -n "$info" ]; then
    (cd "$(dirname "$(dirname "$(dirname "$info")")")" && cmake -E cmake_autogen "$info" "$config")
  fi
done

# Headers of the project's own folders, not those under build/ or the system's.
dirs=$(git ls-files '*.h' | cut -d/ -f1 | sort -u | paste -sd'|')
header_filter="^$root/($dirs)/"

log=$(mktemp)
trap 'rm -f "$log"' EXIT
start=$(date +%s)
printf '%s\0' "${sources[@]}" |
  xargs -0 -r -n 1 -P "$jobs" "$tidy" -p "$build" --quiet --header-filter="$header_filter" \
    2>/dev/null >"$log" || true
elapsed=$(($(date +%s) - start))

# A header's finding comes once per source that includes it: each finding counted once.
findings=$(grep -E '^/.*:[0-9]+:[0-9]+: (warning|error): ' "$log" | sort -u || true)
if [ -n "$findings" ]; then
  printf '%s\n' "$findings" | sed "s|^$root/||"
  echo
  echo "per check:"
  printf '%s\n' "$findings" | sed -n 's/.*\[\([^]]*\)\]$/\1/p' | sort | uniq -c | sort -rn
fi
count=$(printf '%s' "$findings" | grep -c . || true)
echo "tidy: ${#sources[@]} sources of ${#targets[@]} targets in ${elapsed} s, $count findings"
[ "$count" -eq 0 ]
