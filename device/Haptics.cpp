// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/Haptics.h"

#include <QLoggingCategory>

namespace amarel {

namespace {
Q_LOGGING_CATEGORY(lcHaptics, "amarel.device")

using P = Haptics::Pattern;

// Length of the single continuous event the live player plays; touch never restarts it to extend
// it.
constexpr double kLiveTouchSeconds = 30.0;
// A live touch at or below this intensity releases the vibration.
constexpr float kTouchReleaseIntensity = 0.01f;
// The live event's sharpness; the sharpness control is relative to it.
constexpr float kLiveTouchSharpness = 0.5f;

// One row per Pattern; all three lookups scan this table in order, so a Pattern without a row
// makes rawValue reach Q_UNREACHABLE.
struct Entry {
    P pattern;
    const char* rawValue;
};
constexpr Entry kEntries[] = {
    {P::heartbeat, "heartbeat"}, {P::hug, "hug"},       {P::kiss, "kiss"},
    {P::pttStart, "pttStart"},   {P::pttEnd, "pttEnd"}, {P::partnerStart, "partnerStart"},
    {P::connected, "connected"},
};
} // namespace

// The comparison is exact and case-sensitive: "Hug" gives nothing.
std::optional<Haptics::Pattern> Haptics::patternFromRawValue(const QString& rawValue) {
    for (const Entry& entry : kEntries) {
        if (rawValue == QLatin1String(entry.rawValue))
            return entry.pattern;
    }
    return std::nullopt;
}

QString Haptics::rawValue(Pattern pattern) {
    for (const Entry& entry : kEntries) {
        if (entry.pattern == pattern)
            return QString::fromLatin1(entry.rawValue);
    }
    Q_UNREACHABLE();
    return {};
}

QList<Haptics::Pattern> Haptics::allPatterns() {
    QList<Pattern> all;
    for (const Entry& entry : kEntries)
        all.append(entry.pattern);
    return all;
}

HapticPattern Haptics::events(Pattern pattern) {
    using E = HapticEvent;
    switch (pattern) {
    case P::heartbeat:
        // Two beats, each a strong tap with a short soft body and a weaker second tap.
        return {{E::tap(0, 1.0f, 0.25f), E::continuous(0, 0.1, 0.5f, 0.1f),
                 E::tap(0.16, 0.7f, 0.2f), E::tap(0.85, 1.0f, 0.25f),
                 E::continuous(0.85, 0.1, 0.5f, 0.1f), E::tap(1.01, 0.7f, 0.2f)},
                {}};
    case P::hug:
        return {{E::continuous(0, 1.7, 1.0f, 0.15f)},
                {{0, 0.15f}, {0.7, 1.0f}, {1.1, 0.9f}, {1.7, 0.0f}}};
    case P::kiss:
        return {{E::tap(0, 0.8f, 0.9f), E::tap(0.12, 0.55f, 1.0f)}, {}};
    case P::pttStart:
        return {{E::tap(0, 0.7f, 0.8f)}, {}};
    case P::pttEnd:
        return {{E::tap(0, 0.5f, 0.6f), E::tap(0.08, 0.35f, 0.6f)}, {}};
    case P::partnerStart:
        return {{E::tap(0, 0.5f, 0.3f), E::continuous(0.02, 0.12, 0.3f, 0.2f)}, {}};
    case P::connected:
        return {{E::tap(0, 0.4f, 0.4f), E::tap(0.1, 0.6f, 0.6f), E::tap(0.2, 0.9f, 0.9f)}, {}};
    }
    // Reached only for a value outside the enum.
    return {};
}

HapticPattern Haptics::liveTouchEvents() {
    return {{HapticEvent::continuous(0, kLiveTouchSeconds, 1.0f, kLiveTouchSharpness)}, {}};
}

Haptics::Haptics(std::unique_ptr<HapticEngine> engine, std::unique_ptr<FeedbackGenerators> fallback)
    : m_engineStorage(std::move(engine))
    , m_fallback(std::move(fallback)) {
    // supported() reflects the engine's own answer, so it can be true even when create fails below
    // and patterns fall back.
    m_supported = m_engineStorage && m_engineStorage->supported();
    if (!m_supported)
        return;
    if (!m_engineStorage->create()) {
        qCInfo(lcHaptics) << "haptic engine could not be made; patterns use the fallback feedback";
        return;
    }
    // m_engine is set only once create succeeds; play, touch and engineReset test it rather than
    // m_engineStorage.
    m_engine = m_engineStorage.get();
    // The engine owns the handler and dies with this object, so `this` cannot dangle.
    m_engine->setResetHandler([this] { engineReset(); });
}

Haptics::~Haptics() {
    // The live player goes first and the reset handler is cleared, so the engine cannot call
    // engineReset on an object being torn down.
    m_touchPlayer.reset();
    if (m_engine)
        m_engine->setResetHandler({});
}

void Haptics::play(Pattern pattern) {
    if (!m_engine) {
        fallback(pattern);
        return;
    }
    // Each call plays on its own; a pattern still playing is not cut short.
    if (!m_engine->start() || !m_engine->playPattern(events(pattern))) {
        qCDebug(lcHaptics) << "pattern" << rawValue(pattern) << "failed; fallback feedback";
        fallback(pattern);
    }
}

void Haptics::touch(float intensity, float sharpness) {
    if (!m_engine)
        return;
    // For example 0.005 stops and drops the player; the next value above 0.01 starts a fresh 30 s
    // event.
    if (intensity <= kTouchReleaseIntensity) {
        if (m_touchPlayer)
            m_touchPlayer->stop();
        m_touchPlayer.reset();
        return;
    }
    if (!m_touchPlayer) {
        // The event lasts 30 s from the value that started it and is never extended.
        if (!m_engine->start())
            return;
        std::unique_ptr<HapticLivePlayer> player = m_engine->createLivePlayer(liveTouchEvents());
        if (!player || !player->start())
            return;
        m_touchPlayer = std::move(player);
    }
    // Sharpness is sent relative to the event's 0.5: 0.8 sends 0.3 and 0.5 sends 0; a refused
    // update drops the player so the next call builds a new one.
    if (!m_touchPlayer->sendParameters(intensity, sharpness - kLiveTouchSharpness))
        m_touchPlayer.reset();
}

void Haptics::fallback(Pattern pattern) {
    if (!m_fallback)
        return;
    switch (pattern) {
    case P::heartbeat:
    case P::hug:
    case P::connected:
        m_fallback->notificationSuccess();
        break;
    case P::kiss:
    case P::pttStart:
    case P::pttEnd:
    case P::partnerStart:
        m_fallback->impactMedium();
        break;
    }
}

void Haptics::engineReset() {
    // After a reset the engine is restarted and the old live player is dropped; isTouchRunning
    // turns false until the next touch creates a player.
    if (m_engine)
        m_engine->start();
    m_touchPlayer.reset();
}

} // namespace amarel
