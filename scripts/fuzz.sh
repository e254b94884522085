#!/usr/bin/env bash
# Runs each libFuzzer target for the given number of seconds (default 60) and reports the
# executions and crashes of each. Usage: scripts/fuzz.sh [SECONDS] [TARGET...]
set -uo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_msg fuzz_audioframe fuzz_voicenote)
command -v clang++ >/dev/null || { echo "fuzz: clang++ is needed (apt-get install clang libclang-rt-14-dev)"; exit 1; }
cmake --preset fuzz >/dev/null && cmake --build build/fuzz --target "${targets[@]}" >/dev/null || exit 1
status=0
for t in "${targets[@]}"; do
  corpus=build/fuzz/corpus-$t
  artifacts=build/fuzz/crashes-$t/
  mkdir -p "$corpus" "$artifacts"
  [ -d "tests/fuzz/seeds/$t" ] && cp -n tests/fuzz/seeds/"$t"/* "$corpus"/ 2>/dev/null
  log=build/fuzz/$t.log
  build/fuzz/tests/fuzz/$t "$corpus" -max_total_time="$seconds" -max_len=65536 \
    -artifact_prefix="$artifacts" -print_final_stats=1 >"$log" 2>&1
  rc=$?
  execs=$(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}')
  crashes=$(find "$artifacts" -type f | wc -l)
  echo "$t: seconds=$seconds executions=${execs:-?} crashes=$crashes exit=$rc"
  [ "$crashes" -gt 0 ] || [ $rc -ne 0 ] && status=1
done
exit $status
