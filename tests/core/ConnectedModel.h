// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "ModelFixture.h"
#include "ScriptedRelay.h"

#include <QTest>
#include <QUuid>

namespace amarel {

// A model paired as "a" whose relay client talks to a scripted relay: the test speaks for
// the relay and the partner, and reads what the model sent.
struct ConnectedModel {
    explicit ConnectedModel(const QJsonObject& info = ModelFixture::defaultInfo())
        : f(info) {
        f.setStoredPreferences({{"code", "ABCD2345"},
                                {"role", "a"},
                                {"name", "Me"},
                                {"server", relay.url(QString()).toString()}});
    }

    // Starts the model and waits until its connection is open.
    bool start(IntentCenter* intents = nullptr) {
        launch(intents);
        return linkBecomes(LinkState::Waiting);
    }
    // Makes the model (once) and starts it.
    void launch(IntentCenter* intents = nullptr) {
        if (!f.model)
            f.make(intents);
        f.model->start();
    }
    bool linkBecomes(LinkState state) {
        return QTest::qWaitFor([&] { return f.model->pairing().link() == state; }, 10000);
    }
    // Starts and waits until the partner counts as reachable.
    bool startWithPartner() {
        if (!start())
            return false;
        send(R"({"t":"welcome","partnerOnline":true})");
        return QTest::qWaitFor([&] { return f.model->pairing().partnerReachable(); }, 10000);
    }
    AppModel& model() { return *f.model; }

    void send(const QByteArray& json) {
        ++m_sentToModel;
        relay.last()->sendTextMessage(QString::fromUtf8(json));
    }
    // True once the client has handed everything sent so far to the model.
    bool delivered() {
        return QTest::qWaitFor([&] { return f.relay->messagesReceived() >= m_sentToModel; }, 10000);
    }

    // Waits until everything the model sent so far has reached the relay: a voice message
    // without data is only acknowledged, and the acknowledgement travels behind the rest.
    bool settle() {
        const QString marker = QStringLiteral("SETTLE-") + QString::number(++m_settles);
        send(QByteArray(R"({"t":"voice","id":")") + marker.toUtf8() + "\"}");
        return QTest::qWaitFor([&] { return ackCount(marker) == 1; }, 10000);
    }

    // Messages the model sent, decoded, from the `from`-th text on; settle markers and texts
    // that are no message ("ping") are left out.
    QList<Msg> sent(const QString& type, qsizetype from = 0) const {
        QList<Msg> out;
        for (qsizetype k = from; k < relay.texts.size(); ++k) {
            const auto msg = Msg::decode(relay.texts.at(k).toUtf8());
            if (msg && msg->t == type && !msg->id.value_or(QString()).startsWith("SETTLE-"))
                out.append(*msg);
        }
        return out;
    }
    int ackCount(const QString& id) const {
        int count = 0;
        for (const QString& text : relay.texts) {
            const auto msg = Msg::decode(text.toUtf8());
            if (msg && msg->t == QLatin1String("ack") && msg->id == id)
                ++count;
        }
        return count;
    }

    static bool isWireId(const QString& id) {
        return id.size() == 36 && id == id.toUpper() && !QUuid::fromString(id).isNull();
    }

    ScriptedRelay relay;
    ModelFixture f;

private:
    int m_sentToModel = 0;
    int m_settles = 0;
};

} // namespace amarel
