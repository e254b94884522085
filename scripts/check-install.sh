#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Amarel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Installs a build into a scratch DESTDIR under its configured prefix and checks what the
# desktop and systemd will read: the desktop entry, the AppStream metainfo, the relay's
# unit, and the installed executables' --version.
# Usage: scripts/check-install.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: $0 BUILD_DIR}
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

# Paths inside the files (bus activation, unit) were fixed with the prefix at configure time.
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
etc=$prefix/etc
[ "$prefix" = /usr ] && etc=/etc
DESTDIR="$root" cmake --install "$build" >/dev/null
p=${prefix#/}

fail() { echo "check-install: $*" >&2; exit 1; }
for f in $p/bin/amarel $p/bin/amarel-widget $p/bin/amarel-relay \
         $p/share/applications/org.amarel.Amarel.desktop \
         $p/share/metainfo/org.amarel.Amarel.metainfo.xml \
         $p/share/icons/hicolor/scalable/apps/org.amarel.Amarel.svg \
         $p/share/icons/hicolor/48x48/apps/org.amarel.Amarel.png \
         $p/share/dbus-1/services/org.amarel.Amarel.service \
         $p/share/dbus-1/services/org.amarel.Widget.service \
         $p/share/amarel/info.json $p/share/man/man1/amarel.1.gz \
         $p/share/man/man1/amarel-widget.1.gz $p/share/man/man8/amarel-relay.8.gz \
         $p/share/doc/amarel/copyright $p/share/doc/amarel-relay/copyright \
         $p/lib/systemd/system/amarel-relay.service ${etc#/}/default/amarel-relay; do
  [ -e "$root/$f" ] || fail "missing $f"
done
grep -qx "Exec=$prefix/bin/amarel --hidden" "$root/$p/share/dbus-1/services/org.amarel.Amarel.service" \
  || fail "the program's bus activation does not run $prefix/bin/amarel"

desktop-file-validate "$root/$p/share/applications/org.amarel.Amarel.desktop"
appstreamcli validate --no-net "$root/$p/share/metainfo/org.amarel.Amarel.metainfo.xml" >/dev/null \
  || appstreamcli validate --no-net "$root/$p/share/metainfo/org.amarel.Amarel.metainfo.xml"
# verify resolves ExecStart= inside the scratch root.
unit="$root/$p/lib/systemd/system/amarel-relay.service"
sed "s|ExecStart=$prefix/bin/|ExecStart=$root/$p/bin/|" "$unit" > "$root/amarel-relay.service"
SYSTEMD_LOG_LEVEL=warning \
  systemd-analyze verify --man=no "$root/amarel-relay.service"
rating=$(systemd-analyze security --offline=yes "$root/amarel-relay.service" 2>/dev/null |
  sed -n 's/.*Overall exposure level for amarel-relay.service: \([0-9.]*\).*/\1/p')
awk -v r="$rating" 'BEGIN { exit !(r != "" && r <= 2.0) }' || fail "unit exposure ${rating:-unknown} is above 2.0"

export ASAN_OPTIONS=detect_leaks=0
for exe in amarel amarel-relay; do
  out=$("$root/$p/bin/$exe" --version) || fail "$exe --version failed"
  case "$out" in *[0-9].[0-9]*) ;; *) fail "$exe --version printed: $out" ;; esac
done
echo "check-install: install, desktop entry, metainfo and unit (exposure $rating) are fine"
