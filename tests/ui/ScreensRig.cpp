#include "ScreensRig.h"

#include "protocol/Msg.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QWebSocket>

namespace amarel {

ScreensRig::ScreensRig()
    : m_fixture(std::make_unique<ModelFixture>()) {
    AppModel& model = m_fixture->make();
    // Every connection the model opens stays on this machine.
    model.setServerURL(localRelay());
    AppModel::setQmlInstance(&model);
    m_present = std::make_unique<Present>(
        model, Present::Services{.clock = m_fixture->clock,
                                 .bundle = m_fixture->bundle,
                                 .signing = model.signingInfo(),
                                 .languageSettingsCommand = {QStringLiteral("true")},
                                 .chooseSystemMicMode = [this](MicMode mode) {
                                     m_chosen.append(rawValue(mode));
                                 }});
    Present::setQmlInstance(m_present.get());
}

ScreensRig::~ScreensRig() {
    Present::setQmlInstance(nullptr);
    AppModel::setQmlInstance(nullptr);
}

void ScreensRig::receive(const QString& json) {
    if (const auto msg = Msg::decode(json.toUtf8()))
        m_fixture->model->relayReceived(*msg);
}

QString ScreensRig::localRelay() const {
    return m_relay.url(QString()).toString();
}

void ScreensRig::sendFromRelay(const QString& json) {
    if (QWebSocket* socket = m_relay.last())
        socket->sendTextMessage(json);
}

void ScreensRig::advance(int milliseconds) {
    m_fixture->clock.advance(Milliseconds(milliseconds));
}

QString ScreensRig::clipboardText() const {
    return QGuiApplication::clipboard()->text();
}

QString ScreensRig::shotsDir() const {
    return qEnvironmentVariable("AMAREL_SHOTS_DIR");
}

} // namespace amarel
