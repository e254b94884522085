# SPDX-FileCopyrightText: 2026 The Amarel authors
# SPDX-License-Identifier: GPL-3.0-or-later

# Two Debian packages from the install rules: `amarel` (program, widget, desktop data) and
# `amarel-relay` (server, unit, defaults, man page). scripts/package.sh builds them.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME amarel)
set(CPACK_PACKAGE_VENDOR "The Amarel authors")
set(CPACK_PACKAGE_CONTACT "Amarel maintainers <maintainers@amarel.example.org>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_HOMEPAGE_URL "https://amarel.example.org/")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL amarel amarel-relay)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_SOURCE amarel)
# Library dependencies are read from the executables by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(CPACK_DEBIAN_AMAREL_PACKAGE_NAME amarel)
# One string: the first line is the summary, the rest the long description.
string(CONCAT CPACK_COMPONENT_AMAREL_DESCRIPTION
    "private voice link between two people\n"
    "Amarel links two people by voice through a relay: walkie-talkie talk,\n"
    "an open line, text and voice notes and touches. Includes amarel-widget,\n"
    "the lock-screen card and tray item.")
# Loaded at run time, so invisible to dpkg-shlibdeps: the QML modules the screens import,
# the platform plugins, the symbol font and the emoji font.
set(CPACK_DEBIAN_AMAREL_PACKAGE_DEPENDS
    "qml6-module-qtquick, qml6-module-qtquick-controls, qml6-module-qtquick-layouts, \
qml6-module-qtquick-templates, qml6-module-qtquick-window, qml6-module-qtquick-shapes, \
qml6-module-qtqml-workerscript, qml6-module-qt5compat-graphicaleffects, qt6-qpa-plugins, \
fonts-material-design-icons-iconfont, fonts-noto-color-emoji, dbus")
set(CPACK_DEBIAN_AMAREL_PACKAGE_RECOMMENDS
    "qt6-wayland, gnome-keyring | kwalletmanager, pulseaudio | pipewire-pulse, xdg-utils")

set(CPACK_DEBIAN_AMAREL-RELAY_PACKAGE_NAME amarel-relay)
set(CPACK_DEBIAN_AMAREL-RELAY_PACKAGE_SECTION net)
string(CONCAT CPACK_COMPONENT_AMAREL-RELAY_DESCRIPTION
    "relay server for the Amarel voice link\n"
    "Rooms of two members over WebSocket (ws:// or wss:// with its own\n"
    "certificate), with store-and-forward of notes in SQLite or PostgreSQL, a\n"
    "/healthz endpoint and a hardened systemd unit.")
set(CPACK_DEBIAN_AMAREL-RELAY_PACKAGE_DEPENDS "systemd, init-system-helpers (>= 1.52)")
set(CPACK_DEBIAN_AMAREL-RELAY_PACKAGE_CONTROL_EXTRA
    ${CMAKE_CURRENT_SOURCE_DIR}/debian/conffiles ${CMAKE_CURRENT_SOURCE_DIR}/debian/postinst
    ${CMAKE_CURRENT_SOURCE_DIR}/debian/prerm ${CMAKE_CURRENT_SOURCE_DIR}/debian/postrm)
set(CPACK_DEBIAN_AMAREL-RELAY_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
