// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ScreensRig.h"

#include "audio/MuLawCodec.h"
#include "protocol/AudioFrame.h"
#include "protocol/Msg.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWebSocket>
#include <cmath>
#include <numbers>

namespace amarel {

// Builds the model on the fixture's doubles, then the presenters around it. Each one is handed to
// setQmlInstance right after it is created, so screens created after the constructor returns find
// all four.
ScreensRig::ScreensRig()
    : m_fixture(std::make_unique<ModelFixture>()) {
    // The screenshot run shows the install expiry: 49 hours left, so the own banner appears
    // once the run moves the clock on by two hours.
    if (!shotsDir().isEmpty())
        writeExpiry(m_fixture->clock.now().addSecs(49 * 3600));
    // make() runs after writeExpiry, so the profile is already in the bundle when the model is
    // built.
    AppModel& model = m_fixture->make();
    // Every connection the model opens stays on this machine.
    model.settings().setServerURL(localRelay());
    AppModel::setQmlInstance(&model);
    m_present = std::make_unique<Present>(
        model, Present::Services{.clock = m_fixture->clock,
                                 .bundle = m_fixture->bundle,
                                 .signing = model.signingInfo(),
                                 .languageSettingsCommand = {QStringLiteral("true")},
                                 .chooseSystemMicMode = [this](MicMode mode) {
                                     // Each system mic mode the presentation asks for is recorded
                                     // as its raw value, which chosenSystemMicModes() reads back.
                                     m_chosen.append(rawValue(mode));
                                 }});
    Present::setQmlInstance(m_present.get());
    m_startAtLogin = std::make_unique<StartAtLogin>(m_fixture->prefs, m_autostart);
    StartAtLogin::setQmlInstance(m_startAtLogin.get());
    // The headset button's callback toggles the model's talk lock.
    m_headsetTalk = std::make_unique<HeadsetTalk>(m_fixture->prefs, m_mediaButtons,
                                                  [&model] { model.talk().toggleLock(); });
    // Seeded with the current state first, because the connections below report only later
    // changes.
    m_headsetTalk->setPaired(model.pairing().paired());
    // With m_headsetTalk as the context object, these connections end when it is destroyed, so the
    // lambdas never run against a deleted HeadsetTalk.
    connect(&model.pairing(), &Pairing::pairedChanged, m_headsetTalk.get(),
            [this, &model] { m_headsetTalk->setPaired(model.pairing().paired()); });
    m_headsetTalk->setLatched(model.talk().locked());
    connect(&model.talk(), &Talk::lockedChanged, m_headsetTalk.get(),
            [this, &model] { m_headsetTalk->setLatched(model.talk().locked()); });
    HeadsetTalk::setQmlInstance(m_headsetTalk.get());
}

// Clears the registrations in the reverse order of the constructor, before the members they point
// at are destroyed, so no registration outlives its object.
ScreensRig::~ScreensRig() {
    HeadsetTalk::setQmlInstance(nullptr);
    StartAtLogin::setQmlInstance(nullptr);
    Present::setQmlInstance(nullptr);
    AppModel::setQmlInstance(nullptr);
}

// JSON that decode rejects is dropped silently. A valid message goes straight into the model
// without passing through the relay socket.
void ScreensRig::receive(const QString& json) {
    if (const auto msg = Msg::decode(json.toUtf8()))
        m_fixture->model->relayReceived(*msg);
}

void ScreensRig::writeExpiry(const QDateTime& date) {
    QFile file(m_fixture->bundle.resourcePath(QStringLiteral("embedded.mobileprovision")));
    // If the file cannot be opened, nothing is written.
    if (!file.open(QIODevice::WriteOnly))
        return;
    // The property list sits between plain bytes before and after it, as in a signed container, so
    // a reader has to find the XML inside the file.
    file.write("signed container head <?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
               "<plist version=\"1.0\">\n<dict>\n<key>ExpirationDate</key>\n<date>");
    // The date is converted to UTC first, so the written ISO time carries the Z suffix.
    file.write(date.toUTC().toString(Qt::ISODate).toUtf8());
    file.write("</date>\n</dict>\n</plist> signature tail");
}

QString ScreensRig::localRelay() const {
    return m_relay.url(QString()).toString();
}

// If the relay has no connection yet, the message is dropped.
void ScreensRig::sendFromRelay(const QString& json) {
    if (QWebSocket* socket = m_relay.last())
        socket->sendTextMessage(json);
}

void ScreensRig::advance(int milliseconds) {
    m_fixture->clock.advance(Milliseconds(milliseconds));
}

// The division is done in double, so fractions survive: 1500 ms gives 1.5.
double ScreensRig::now() const {
    return double(m_fixture->clock.now().toMSecsSinceEpoch()) / 1000.0;
}

QString ScreensRig::clipboardText() const {
    return QGuiApplication::clipboard()->text();
}

void ScreensRig::reportLevels(double mine, double partner) {
    m_fixture->audio->onLocalLevel(float(mine));
    m_fixture->audio->onRemoteLevel(float(partner));
}

// Sets the active and the preferred mode to the same value, then signals a state change so that
// the model's refresh reads the new mode.
void ScreensRig::reportSystemMicMode(int platformMode) {
    m_fixture->micModes.active = platformMode;
    m_fixture->micModes.preferred = platformMode;
    m_fixture->audio->onStateChange();
}

// The event carries the text " " as well as the key code. It goes through sendEvent, so it is
// handled before this returns.
void ScreensRig::sendSpace(QObject* window, bool down, bool autoRepeat) {
    QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier,
                    QStringLiteral(" "), autoRepeat);
    QCoreApplication::sendEvent(window, &event);
}

// Delivered synchronously, with the reason a window switch gives.
void ScreensRig::loseFocus(QObject* window) {
    QFocusEvent event(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QCoreApplication::sendEvent(window, &event);
}

QStringList ScreensRig::hapticCalls() const {
    return m_fixture->hapticEngine->calls;
}

// Builds a 440 Hz sine of amplitude 0.4 at 16000 samples per second, encodes it block by block and
// packs all the packets into one frame.
QString ScreensRig::toneNote(double seconds) const {
    MuLawEncoder encoder;
    QList<QByteArray> packets;
    // Only whole blocks are encoded, so a length that is not a multiple of a block's duration
    // loses its remainder, and a very short length gives no packets.
    const int count = int(seconds * 16000 / MuLawEncoder::blockSamples);
    std::vector<float> block(MuLawEncoder::blockSamples);
    for (int p = 0; p < count; ++p) {
        for (size_t k = 0; k < block.size(); ++k)
            block[k] = float(0.4 * std::sin(2.0 * std::numbers::pi * 440.0 *
                                            double(p * block.size() + k) / 16000.0));
        packets.append(*encoder.encode(block.data()));
    }
    // Base64 is plain ASCII, so the Latin-1 conversion keeps it unchanged.
    return QString::fromLatin1(AudioFrame::pack(2, 0, packets).toBase64());
}

void ScreensRig::hearLiveTalk(double seconds) {
    MuLawEncoder encoder;
    std::vector<float> block(MuLawEncoder::blockSamples);
    // Rounds to the nearest whole number of 60 ms frames: 1.0 s gives 16.67, so 17 frames, and 0.5
    // s gives 8.
    const int frames = int(std::lround(seconds / 0.06));
    // One counter across all frames keeps the tone continuous from frame to frame.
    qint64 sample = 0;
    for (int f = 0; f < frames; ++f) {
        QList<QByteArray> packets;
        for (int p = 0; p < 3; ++p) {
            for (float& x : block)
                x = float(0.4 *
                          std::sin(2.0 * std::numbers::pi * 440.0 * double(sample++) / 16000.0));
            packets.append(*encoder.encode(block.data()));
        }
        // The frame number counts from 0 and wraps at 65536 through the quint16 cast.
        m_fixture->model->relayReceivedAudio(AudioFrame::pack(2, quint16(f), packets));
        // Drains the speaker after each frame, so the audio just received is pulled as it arrives.
        m_fixture->audioDevice->pullSpeaker(2880);
        // Moves the virtual clock on by one frame's length, so each frame arrives 60 ms after the
        // one before in model time.
        m_fixture->clock.advance(Milliseconds(60));
    }
}

double ScreensRig::pullSpeaker(int count) {
    const std::vector<float> samples = m_fixture->audioDevice->pullSpeaker(count);
    double sum = 0.0;
    for (float x : samples)
        sum += double(x) * double(x);
    // Empty output gives 0 instead of dividing by zero. A steady sine of amplitude 0.4 played
    // unchanged would give about 0.283 (0.4/√2).
    return samples.empty() ? 0.0 : std::sqrt(sum / double(samples.size()));
}

// An unset or empty variable gives an empty string, which turns off the screenshot-only setup in
// the constructor.
QString ScreensRig::shotsDir() const {
    return qEnvironmentVariable("AMAREL_SHOTS_DIR");
}

} // namespace amarel
