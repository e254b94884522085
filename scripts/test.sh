#!/usr/bin/env bash
# Installs what is needed, builds every suite under the sanitizers and runs them all.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci
ctest --preset ci "$@"
