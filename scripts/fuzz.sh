#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Amarel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Runs each libFuzzer target from its seeds (tests/fuzz/seeds/TARGET) for the given number of
# seconds (default 60), or for FUZZ_RUNS executions when set, and reports executions, speed,
# coverage and crashes of each. Usage: [FUZZ_RUNS=N] scripts/fuzz.sh [SECONDS] [TARGET...]
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] &&
  targets=(fuzz_msg fuzz_audioframe fuzz_voicenote fuzz_upgrade fuzz_sealing fuzz_store)
need="apt-get install clang libclang-rt-14-dev"
command -v clang++ >/dev/null || { echo "fuzz: clang++ is needed ($need)"; exit 1; }
[ -f "$(clang++ -print-resource-dir)/lib/linux/libclang_rt.fuzzer-x86_64.a" ] ||
  { echo "fuzz: the libFuzzer runtime is needed ($need)"; exit 1; }
cmake --preset fuzz >/dev/null && cmake --build build/fuzz --target "${targets[@]}" >/dev/null || exit 1
if [ -n "${FUZZ_RUNS:-}" ]; then limit=(-runs="$FUZZ_RUNS"); else limit=(-max_total_time="$seconds"); fi
status=0
for t in "${targets[@]}"; do
  corpus=build/fuzz/corpus-$t
  artifacts=build/fuzz/crashes-$t/
  mkdir -p "$corpus" "$artifacts"
  [ -d "tests/fuzz/seeds/$t" ] && cp -n tests/fuzz/seeds/"$t"/* "$corpus"/ 2>/dev/null
  log=build/fuzz/$t.log
  build/fuzz/tests/fuzz/$t "$corpus" "${limit[@]}" -max_len=65536 -detect_leaks=1 \
    -artifact_prefix="$artifacts" -print_final_stats=1 >"$log" 2>&1
  rc=$?
  execs=$(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}')
  speed=$(grep -m1 'stat::average_exec_per_sec' "$log" | awk '{print $2}')
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | awk '{print $2}')
  crashes=$(find "$artifacts" -type f | wc -l)
  echo "$t: executions=${execs:-?} exec/s=${speed:-?} cov=${cov:-?} crashes=$crashes exit=$rc"
  { [ "$crashes" -gt 0 ] || [ $rc -ne 0 ]; } && status=1
done
exit $status
