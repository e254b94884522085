// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "audio/MicMode.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

class QJSEngine;
class QQmlEngine;

namespace amarel {

class AppModel;
class BundleInfo;
class Clock;
class SigningInfo;
class Timer;

// Every text and choice the screens show that is derived from the model, so that QML only
// binds. The partner clock refreshes at the start of each minute, the replay's age when its
// minute count changes and the expiry banner every 600 s, through the clock's timers.
class Present final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

    Q_PROPERTY(QString avatarLetter READ avatarLetter NOTIFY headerChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY headerChanged)
    Q_PROPERTY(QString statusTone READ statusTone NOTIFY headerChanged)
    Q_PROPERTY(bool statusGlow READ statusGlow NOTIFY headerChanged)

    Q_PROPERTY(bool partnerTimeShown READ partnerTimeShown NOTIFY infoChanged)
    Q_PROPERTY(QString partnerTimeText READ partnerTimeText NOTIFY infoChanged)
    Q_PROPERTY(QString partnerTimeIcon READ partnerTimeIcon NOTIFY infoChanged)
    Q_PROPERTY(bool batteryShown READ batteryShown NOTIFY infoChanged)
    Q_PROPERTY(QString batteryText READ batteryText NOTIFY infoChanged)
    Q_PROPERTY(QString batteryIcon READ batteryIcon NOTIFY infoChanged)
    Q_PROPERTY(bool partnerMutedShown READ partnerMutedShown NOTIFY infoChanged)

    Q_PROPERTY(QString expiryBanner READ expiryBanner NOTIFY expiryChanged)
    Q_PROPERTY(QString expiryMessage READ expiryMessage NOTIFY expiryChanged)
    Q_PROPERTY(QString expiryAction READ expiryAction NOTIFY expiryChanged)

    // The walkie's offer to hear the partner's last talk again.
    Q_PROPERTY(QString replayLabel READ replayLabel NOTIFY replayChanged)
    Q_PROPERTY(QString replayDetail READ replayDetail NOTIFY replayChanged)
    Q_PROPERTY(QString keepLabel READ keepLabel CONSTANT)

    Q_PROPERTY(QString micMismatchText READ micMismatchText NOTIFY micModeChanged)

    Q_PROPERTY(QString pttText READ pttText NOTIFY settingsChanged)
    Q_PROPERTY(QString versionText READ versionText CONSTANT)
    Q_PROPERTY(QString expiresText READ expiresText CONSTANT)
    Q_PROPERTY(bool secretInKeyring READ secretInKeyring NOTIFY settingsChanged)
    Q_PROPERTY(bool languageSettingsAvailable READ languageSettingsAvailable CONSTANT)
    Q_PROPERTY(QString serverPlaceholder READ serverPlaceholder CONSTANT)
    Q_PROPERTY(QString serverHint READ serverHint CONSTANT)
    // The desktop asks for less motion: the talk button's pulse ring stays off.
    Q_PROPERTY(bool reducedMotion READ reducedMotion NOTIFY reducedMotionChanged)

public:
    struct Services {
        Clock& clock;
        const BundleInfo& bundle;
        // The install expiry; none when the model has no notification service.
        SigningInfo* signing = nullptr;
        // The program and arguments that open the desktop's region-and-language settings;
        // empty when the desktop has none we know.
        QStringList languageSettingsCommand;
        // Our microphone-mode panel's choice, standing in for the system's.
        std::function<void(MicMode)> chooseSystemMicMode;
    };

    Present(AppModel& model, Services services, QObject* parent = nullptr);
    ~Present() override;

    // The instance QML's `Present` singleton stands for; C++ keeps ownership.
    static void setQmlInstance(Present* present);
    static Present* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    QString avatarLetter() const;
    QString statusText() const;
    QString statusTone() const;
    bool statusGlow() const;

    bool partnerTimeShown() const;
    QString partnerTimeText() const;
    QString partnerTimeIcon() const;
    bool batteryShown() const;
    QString batteryText() const;
    QString batteryIcon() const;
    bool partnerMutedShown() const;

    QString expiryBanner() const;
    QString expiryMessage() const;
    QString expiryAction() const;
    Q_INVOKABLE void openRefresher();

    QString replayLabel() const;
    QString replayDetail() const;
    QString keepLabel() const;

    QString micMismatchText() const;

    QString pttText() const;
    QString versionText() const;
    QString expiresText() const;
    bool secretInKeyring() const;
    bool languageSettingsAvailable() const { return !m_languageCommand.isEmpty(); }
    QString serverPlaceholder() const;
    // Under the relay address: the build's own relay if it has one, otherwise that one is needed.
    QString serverHint() const;
    // Why the typed relay address cannot be used; "" when it can.
    Q_INVOKABLE QString serverProblem(const QString& text) const;
    // False when the desktop's settings could not be started.
    Q_INVOKABLE bool openLanguageSettings();
    Q_INVOKABLE void chooseSystemMicMode(amarel::MicModes::Value mode);

    Q_INVOKABLE QString displayCode(const QString& code) const;
    Q_INVOKABLE QString joinFieldText(const QString& text) const;
    // {text, refused}: what the join field shows after an edit, and whether pasted text held
    // no code.
    Q_INVOKABLE QVariantMap joinFieldEdit(const QString& before, const QString& typed) const;
    Q_INVOKABLE QString normalizedCode(const QString& text) const;
    Q_INVOKABLE QString generateCode() const;
    Q_INVOKABLE QString joinLink(const QString& code) const;
    Q_INVOKABLE QString shareMessage(const QString& code) const;
    Q_INVOKABLE bool nameValid(const QString& name) const;
    // The note field: "423/500" from 400 characters on, "" below; and the line that says a
    // draft holds more than one note takes ("" when it does not).
    Q_INVOKABLE QString noteCounter(const QString& draft) const;
    Q_INVOKABLE QString noteOverflow(const QString& draft) const;
    // A note's text for its bubble: rich text that sets emoji in the colour emoji font.
    Q_INVOKABLE QString noteRichText(const QString& text) const;
    // A note bubble as a screen reader says it, from the list's roles.
    Q_INVOKABLE QString noteSpoken(bool fromMe, const QString& text, bool isVoice, double seconds,
                                   const QString& status, const QDateTime& time) const;
    Q_INVOKABLE void copyToClipboard(const QString& text) const;
    // The touch pad as a screen reader says it: the strength and sharpness a point sends, or
    // how to use it from the keyboard while no finger rests on it.
    Q_INVOKABLE QString padSpoken(const QVariant& finger, double width, double height) const;
    bool reducedMotion() const { return m_reducedMotion; }
    void setReducedMotion(bool reduced);
    // Ends the program, whatever background listening says (Ctrl+Q, Quit in the settings).
    Q_INVOKABLE void quit() { emit quitRequested(); }

signals:
    void quitRequested();
    void headerChanged();
    void infoChanged();
    void expiryChanged();
    void micModeChanged();
    void replayChanged();
    void settingsChanged();
    void reducedMotionChanged();

private:
    void scheduleMinuteRefresh();
    // When the replay's "min ago" next changes.
    void scheduleReplayRefresh();

    AppModel& m_model;
    Clock& m_clock;
    const BundleInfo& m_bundle;
    SigningInfo* m_signing;
    QStringList m_languageCommand;
    std::function<void(MicMode)> m_chooseSystemMicMode;
    std::unique_ptr<Timer> m_minuteTimer;
    std::unique_ptr<Timer> m_expiryTimer;
    std::unique_ptr<Timer> m_replayTimer;
    bool m_reducedMotion = false;
};

} // namespace amarel
