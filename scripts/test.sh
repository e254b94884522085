#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Amarel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs what is needed, builds every suite under the sanitizers and runs them all, once each:
# a test that fails now and then has a fault to find, not a run to repeat.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake --preset ci >/dev/null
cmake --build --preset ci
ctest --preset ci "$@"
