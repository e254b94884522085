// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace amarel {

class AudioEngine;
class BundleInfo;
class Preferences;

// The person's stored choices: name, relay address, speaker, smart saving, background
// listening and the capture settings. Every set stores the value and runs its effect, also
// when the value is unchanged; the change signal goes out only on a change.
class Settings final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Reached as AppModel.settings")
    Q_PROPERTY(QString myName READ myName WRITE setMyName NOTIFY myNameChanged)
    Q_PROPERTY(QString serverURL READ serverURL WRITE setServerURL NOTIFY serverURLChanged)
    Q_PROPERTY(bool speakerOn READ speakerOn WRITE setSpeakerOn NOTIFY speakerOnChanged)
    Q_PROPERTY(bool smartSaving READ smartSaving WRITE setSmartSaving NOTIFY smartSavingChanged)
    Q_PROPERTY(bool backgroundListening READ backgroundListening WRITE setBackgroundListening NOTIFY
                   backgroundListeningChanged)
    Q_PROPERTY(bool rawWithHeadphones READ rawWithHeadphones WRITE setRawWithHeadphones NOTIFY
                   rawWithHeadphonesChanged)
    Q_PROPERTY(int bitRate READ bitRate WRITE setBitRate NOTIFY bitRateChanged)

public:
    // What other concerns do after a set; AppModel fills them in.
    struct Effects {
        std::function<void(bool changed)> nameSet;
        std::function<void()> speakerSet;
        std::function<void()> smartSavingSet;
        std::function<void()> backgroundListeningSet;
    };

    // Reads the stored values (no effect runs) and hands the capture settings to the engine.
    Settings(Preferences& prefs, const BundleInfo& bundle, AudioEngine& audio,
             QObject* parent = nullptr);

    Effects effects;

    QString myName() const { return m_myName; }
    void setMyName(const QString& name);
    // Takes effect at the next start, which alone builds the relay URL.
    QString serverURL() const { return m_serverURL; }
    void setServerURL(const QString& url);
    bool speakerOn() const { return m_speakerOn; }
    void setSpeakerOn(bool on);
    bool smartSaving() const { return m_smartSaving; }
    void setSmartSaving(bool on);
    bool backgroundListening() const { return m_backgroundListening; }
    void setBackgroundListening(bool on);
    bool rawWithHeadphones() const { return m_rawWithHeadphones; }
    void setRawWithHeadphones(bool raw);
    int bitRate() const { return m_bitRate; }
    void setBitRate(int bitsPerSecond);
    void toggleSpeaker() { setSpeakerOn(!m_speakerOn); }

signals:
    void myNameChanged();
    void serverURLChanged();
    void speakerOnChanged();
    void smartSavingChanged();
    void backgroundListeningChanged();
    void rawWithHeadphonesChanged();
    void bitRateChanged();

private:
    void applyCapture();

    Preferences& m_prefs;
    AudioEngine& m_audio;
    QString m_myName;
    QString m_serverURL;
    bool m_speakerOn = true;
    bool m_smartSaving = true;
    bool m_backgroundListening = true;
    bool m_rawWithHeadphones = true;
    int m_bitRate = 24000;
};

} // namespace amarel
