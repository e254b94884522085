// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shared/theme/Symbols.h"

#include <array>
#include <utility>

namespace {
// Code points from the font's own name table (Material Icons, Debian
// fonts-material-design-icons-iconfont).
constexpr std::array<std::pair<const char*, char16_t>, 36> kTable{{
    {"antenna.radiowaves.left.and.right", 0xEBBA}, // cell_tower
    {"arrow.clockwise.circle.fill", 0xE2E7},       // change_circle
    {"arrow.counterclockwise", 0xE042},            // replay
    {"arrow.up", 0xE5D8},                          // arrow_upward
    {"battery.0percent", 0xEBDC},                  // battery_0_bar
    {"battery.25percent", 0xEBE0},                 // battery_2_bar
    {"battery.50percent", 0xEBE2},                 // battery_4_bar
    {"battery.75percent", 0xEBD2},                 // battery_6_bar
    {"battery.100percent", 0xE1A4},                // battery_full
    {"bolt.fill", 0xEA0B},                         // bolt
    {"bubble.left.and.bubble.right.fill", 0xE0BF}, // forum
    {"checkmark", 0xE5CA},                         // check
    {"chevron.down", 0xE5CF},                      // expand_more
    {"chevron.left", 0xE5CB},                      // chevron_left
    {"chevron.right", 0xE5CC},                     // chevron_right
    {"dot.radiowaves.right", 0xE0E5},              // rss_feed
    {"exclamationmark.circle", 0xE001},            // error_outline
    {"exclamationmark.triangle.fill", 0xE002},     // warning
    {"gearshape.fill", 0xE8B8},                    // settings
    {"hand.tap.fill", 0xE913},                     // touch_app
    {"heart.fill", 0xE87D},                        // favorite
    {"lock.fill", 0xE897},                         // lock
    {"lock.open.fill", 0xE898},                    // lock_open
    {"mic.fill", 0xE029},                          // mic
    {"moon.fill", 0xE51C},                         // dark_mode
    {"moon.stars.fill", 0xEA46},                   // nights_stay
    {"person.wave.2.fill", 0xE91F},                // record_voice_over
    {"play.fill", 0xE037},                         // play_arrow
    {"speaker.slash.fill", 0xE04F},                // volume_off
    {"speaker.wave.2.fill", 0xE050},               // volume_up
    {"square.and.arrow.down", 0xE171},             // save_alt
    {"square.and.arrow.up", 0xE6B8},               // ios_share
    {"stop.fill", 0xE047},                         // stop
    {"sun.max.fill", 0xE518},                      // light_mode
    {"waveform", 0xE1B8},                          // graphic_eq
    {"xmark", 0xE5CD},                             // close
}};
} // namespace

namespace Symbols {

QString glyph(const QString& name) {
    for (const auto& [symbol, code] : kTable) {
        if (name == QLatin1String(symbol))
            return QString(QChar(code));
    }
    return {};
}

QList<QString> names() {
    QList<QString> all;
    all.reserve(kTable.size());
    for (const auto& entry : kTable)
        all.append(QString::fromLatin1(entry.first));
    return all;
}

} // namespace Symbols
