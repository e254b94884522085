// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/Settings.h"

#include "audio/AudioEngine.h"
#include "platform/BundleInfo.h"
#include "platform/Preferences.h"

#include <limits>
#include <utility>

namespace amarel {
namespace {

// Preference keys under which each choice is stored; renaming one would leave an earlier stored
// value unread.
const QString keyName = QStringLiteral("name");
const QString keyServer = QStringLiteral("server");
const QString keySpeaker = QStringLiteral("speaker");
const QString keySmart = QStringLiteral("smart");
const QString keyBackgroundListening = QStringLiteral("bgListen");
const QString keyRawHeadphones = QStringLiteral("rawHeadphones");
const QString keyBitRate = QStringLiteral("bitrate");

// Used when no bit rate is stored or the stored number does not fit in an int.
constexpr int defaultBitRate = 24000;

// An effect nobody filled in is skipped.
void run(const std::function<void()>& effect) {
    if (effect)
        effect();
}

} // namespace

Settings::Settings(Preferences& prefs, const BundleInfo& bundle, AudioEngine& audio,
                   QObject* parent)
    : QObject(parent)
    , m_prefs(prefs)
    , m_audio(audio) {
    m_myName = m_prefs.string(keyName).value_or(QString());
    // A stored server address of any value wins; the bundle's AmarelServerURL is read only when
    // none is stored, and a non-string bundle value gives a default-constructed QString.
    if (const auto server = m_prefs.string(keyServer)) {
        m_serverURL = *server;
    } else {
        const QJsonValue defaultServer = bundle.value(QStringLiteral("AmarelServerURL"));
        m_serverURL = defaultServer.isString() ? defaultServer.toString() : QString();
    }
    m_speakerOn = m_prefs.boolean(keySpeaker).value_or(true);
    m_smartSaving = m_prefs.boolean(keySmart).value_or(true);
    m_backgroundListening = m_prefs.boolean(keyBackgroundListening).value_or(true);
    m_rawWithHeadphones = m_prefs.boolean(keyRawHeadphones).value_or(true);
    // The range check keeps out a stored value such as 2^40, which would be cut when narrowed to
    // int; it falls back to 24000 instead.
    const std::optional<qint64> bitRate = m_prefs.integer(keyBitRate);
    m_bitRate = bitRate && *bitRate >= std::numeric_limits<int>::min() &&
                        *bitRate <= std::numeric_limits<int>::max()
                    ? int(*bitRate)
                    : defaultBitRate;
    // The constructor only hands over the capture settings; none of the effects run here.
    applyCapture();
}

void Settings::setMyName(const QString& name) {
    // Stored before the comparison, so the preference is written even when the name is unchanged.
    m_prefs.setString(keyName, name);
    const bool changed = std::exchange(m_myName, name) != name;
    if (changed)
        emit myNameChanged();
    // nameSet runs on every call and is told whether the name actually changed.
    if (effects.nameSet)
        effects.nameSet(changed);
}

void Settings::setServerURL(const QString& url) {
    m_prefs.setString(keyServer, url);
    if (std::exchange(m_serverURL, url) != url)
        emit serverURLChanged();
}

void Settings::setSpeakerOn(bool on) {
    m_prefs.setBoolean(keySpeaker, on);
    if (std::exchange(m_speakerOn, on) != on)
        emit speakerOnChanged();
    run(effects.speakerSet);
}

void Settings::setSmartSaving(bool on) {
    m_prefs.setBoolean(keySmart, on);
    if (std::exchange(m_smartSaving, on) != on)
        emit smartSavingChanged();
    run(effects.smartSavingSet);
}

void Settings::setBackgroundListening(bool on) {
    m_prefs.setBoolean(keyBackgroundListening, on);
    if (std::exchange(m_backgroundListening, on) != on)
        emit backgroundListeningChanged();
    run(effects.backgroundListeningSet);
}

void Settings::setRawWithHeadphones(bool raw) {
    m_prefs.setBoolean(keyRawHeadphones, raw);
    if (std::exchange(m_rawWithHeadphones, raw) != raw)
        emit rawWithHeadphonesChanged();
    // The engine gets both capture settings again, whether or not this one changed.
    applyCapture();
}

void Settings::setBitRate(int bitsPerSecond) {
    m_prefs.setInteger(keyBitRate, bitsPerSecond);
    if (std::exchange(m_bitRate, bitsPerSecond) != bitsPerSecond)
        emit bitRateChanged();
    // Same as above: the bit rate is passed to the engine unvalidated, together with the headphone
    // choice.
    applyCapture();
}

// Handed over on every set, changed or not.
void Settings::applyCapture() {
    m_audio.setRawWithHeadphones(m_rawWithHeadphones);
    m_audio.setBitRate(m_bitRate);
}

} // namespace amarel
