#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Amarel authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Lays out every C++ file as .clang-format says and adds the licence lines where they are
# missing: what scripts/lint.sh checks.
exec "$(dirname "$0")/lint.sh" --fix
