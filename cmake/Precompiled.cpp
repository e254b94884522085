// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The target that compiles cmake/Precompiled.h; every other target reuses its result.
