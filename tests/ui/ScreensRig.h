// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "../core/ModelFixture.h"
#include "../link/ScriptedRelay.h"
#include "core/AppModel.h"
#include "platform/testing/FakeAutostartEntry.h"
#include "platform/testing/FakeMediaButtons.h"
#include "ui/present/HeadsetTalk.h"
#include "ui/present/Present.h"
#include "ui/present/StartAtLogin.h"

#include <QObject>
#include <QStringList>
#include <memory>

namespace amarel {

// The real model and presentation on test doubles, with the few handles the screens' tests need
// to play the partner's side and the relay.
class ScreensRig : public QObject {
    Q_OBJECT

public:
    ScreensRig();
    ~ScreensRig() override;

    // A message from the partner, as the relay hands it over.
    Q_INVOKABLE void receive(const QString& json);
    // The address of a relay on loopback that accepts the model's connection.
    Q_INVOKABLE QString localRelay() const;
    // A message sent to the model through that relay's newest connection.
    Q_INVOKABLE void sendFromRelay(const QString& json);
    Q_INVOKABLE void advance(int milliseconds);
    // The virtual clock's time in seconds since 1970, as dates travel on the wire.
    Q_INVOKABLE double now() const;
    Q_INVOKABLE QString clipboardText() const;
    Q_INVOKABLE QStringList chosenSystemMicModes() const { return m_chosen; }
    // The talk screens: the levels as the audio engine reports them (delivered queued), and
    // the system's microphone mode (the platform's number: 0 standard, 1 wide, 2 voice) as the
    // model's next refresh finds it.
    Q_INVOKABLE void reportLevels(double mine, double partner);
    Q_INVOKABLE void reportSystemMicMode(int platformMode);
    // Space going down or up in `window`, as a key repeat when `autoRepeat`; and the window
    // losing the keyboard focus.
    Q_INVOKABLE void sendSpace(QObject* window, bool down, bool autoRepeat);
    Q_INVOKABLE void loseFocus(QObject* window);
    // Every text message the model sent to the relay, oldest first.
    Q_INVOKABLE QStringList relayTexts() const { return m_relay.texts; }
    // What the haptic engine was asked to do ("player1.send 0.6 0", ...), oldest first.
    Q_INVOKABLE QStringList hapticCalls() const;
    // A voice note (a mu-law frame of a 440 Hz tone) in Base64, as a "voice" message carries it.
    Q_INVOKABLE QString toneNote(double seconds) const;
    // Answers the model's pending microphone requests (granted), which starts its audio.
    Q_INVOKABLE void answerPermissions() { m_fixture->recordPermission.answerAll(); }
    // The secret store keeps each write waiting, as a keyring showing its password dialog,
    // until answerSecretWrite() answers the oldest (`stored` false: kept nowhere).
    Q_INVOKABLE void holdSecretWrites(bool hold) { m_fixture->secrets.holdWrites = hold; }
    Q_INVOKABLE void answerSecretWrite(bool stored) { m_fixture->secrets.answer(stored); }
    Q_INVOKABLE int heldSecretWrites() const { return int(m_fixture->secrets.held.size()); }
    // The partner's live talk for `seconds` (a 440 Hz tone), a frame every 60 ms of the
    // virtual clock, each played out as it comes.
    Q_INVOKABLE void hearLiveTalk(double seconds);
    // The root mean square of the next `count` samples the speaker plays.
    Q_INVOKABLE double pullSpeaker(int count);
    // Where the screenshot run writes its pictures ("" outside it).
    Q_INVOKABLE QString shotsDir() const;
    // The desktop side of the two desktop settings.
    Q_INVOKABLE bool autostartPresent() const { return m_autostart.present; }
    Q_INVOKABLE bool mediaPlayerRegistered() const { return m_mediaButtons.registered(); }
    Q_INVOKABLE void pressHeadsetButton() { m_mediaButtons.press(); }

private:
    // An install profile in the bundle whose expiry is `date`.
    void writeExpiry(const QDateTime& date);

    ScriptedRelay m_relay;
    std::unique_ptr<ModelFixture> m_fixture;
    std::unique_ptr<Present> m_present;
    QStringList m_chosen;
    FakeAutostartEntry m_autostart;
    FakeMediaButtons m_mediaButtons;
    std::unique_ptr<StartAtLogin> m_startAtLogin;
    std::unique_ptr<HeadsetTalk> m_headsetTalk;
};

} // namespace amarel
