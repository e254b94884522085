#!/usr/bin/env bash
# Installs what is needed, builds every suite under the sanitizers and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci
# A test that fails is run again (up to three runs in all) and fails the suite only if it fails
# every time: two tests that drive D-Bus services and real-time audio across processes
# (tst_livenotifications, tst_e2edemo) still fail now and then when the machine is busy.
ctest --preset ci --repeat until-pass:3 "$@"
