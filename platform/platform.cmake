# SPDX-FileCopyrightText: 2026 The Amarel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Extra dependencies of the Linux implementations.
find_package(Qt6Keychain REQUIRED)
target_link_libraries(amarel_platform PUBLIC Qt6::Multimedia PRIVATE Qt6Keychain::Qt6Keychain)
# The intents' D-Bus endpoint posts into shared/'s notification centre; the live-activity
# client carries shared/'s activity record.
target_link_libraries(amarel_platform PUBLIC amarel_shared)
