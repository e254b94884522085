// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "E2EPair.h"
#include "audio/FileAudioDevice.h"
#include "audio/WavFile.h"
#include "ui/present/Present.h"

#include <QCoreApplication>
#include <QPointingDevice>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

namespace amarel::e2e {

// One person at a window: the real model, presentation and screens in their own QML engine,
// sound hardware made of files (the microphone plays `micFile`, the speaker writes
// speaker.wav), time on a virtual clock moved in 10 ms periods by the test.
struct WindowSide : ModelFixture {
    WindowSide(const QString& name, const QUrl& relayUrl, const QString& micFile)
        : speakerFile(dir.filePath(QStringLiteral("speaker.wav"))) {
        setStoredPreferences({{"name", name}, {"server", relayUrl.toString()}});
        auto device = std::make_unique<FileAudioDevice>(micFile, speakerFile);
        device->setRealTime(false);
        fileDevice = device.get();
        audioDevice = nullptr;
        audio = std::make_unique<AudioEngine>(std::move(device), nullptr, clock);
        make();
        auto send = std::move(audio->onFrame);
        audio->onFrame = [this, send](QByteArray frame) {
            ++framesSent;
            if (send)
                send(std::move(frame));
        };
        tap = std::make_unique<Tap>(*model);
        relay->setDelegate(tap.get());
        present = std::make_unique<Present>(*model, Present::Services{.clock = clock,
                                                                      .bundle = bundle,
                                                                      .signing = nullptr,
                                                                      .languageSettingsCommand = {},
                                                                      .chooseSystemMicMode = {}});
    }
    ~WindowSide() {
        window.reset();
        engine.reset();
        relay->setDelegate(model.get());
    }

    void pair(const QString& code, const QString& role) {
        model->pairing().pair(code, role);
        recordPermission.answerAll();
    }

    // The window on this side's model: the QML singletons of a new engine stand for this
    // side's model and presentation.
    bool open() {
        AppModel::setQmlInstance(model.get());
        Present::setQmlInstance(present.get());
        engine = std::make_unique<QQmlEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(engine.get());
        component.setData("import QtQuick\nimport Amarel.Core\nimport Amarel.Present\n"
                          "import Amarel.Screens\n"
                          "Window {\n width: 390; height: 844; visible: true; color: \"black\"\n"
                          " readonly property var model: AppModel\n"
                          " readonly property var present: Present\n"
                          " RootView { anchors.fill: parent }\n}\n",
                          QUrl(QStringLiteral("qrc:/e2e/Window.qml")));
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        if (!window)
            qWarning().noquote() << component.errorString();
        AppModel::setQmlInstance(nullptr);
        Present::setQmlInstance(nullptr);
        return window && QTest::qWaitForWindowExposed(window.get());
    }

    QQuickItem* item(const char* name) const {
        return window->findChild<QQuickItem*>(QLatin1String(name));
    }
    QPoint centreOf(QQuickItem* target) const {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }

    void tick() {
        if (fileDevice->isRunning())
            fileDevice->step(FileAudioDevice::periodFrames);
        clock.advance(Milliseconds(10));
    }

    QString speakerFile;
    FileAudioDevice* fileDevice = nullptr; // owned by `audio`
    std::unique_ptr<Tap> tap;
    std::unique_ptr<Present> present;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    int framesSent = 0;
};

// Ada and Bo at their windows, paired through the real relay.
struct WindowPair {
    WindowPair(const QUrl& relayUrl, const QString& adaMic, const QString& boMic)
        : a(QStringLiteral("Ada"), relayUrl, adaMic)
        , b(QStringLiteral("Bo"), relayUrl, boMic) {}

    bool connect() {
        const QString code = Pairing::generateCode();
        a.pair(code, QStringLiteral("a"));
        b.pair(code, QStringLiteral("b"));
        return QTest::qWaitFor(
            [&] {
                return a.model->pairing().link() == LinkState::Connected &&
                       b.model->pairing().link() == LinkState::Connected &&
                       a.model->pairing().partner().name == "Bo" &&
                       b.model->pairing().partner().name == "Ada";
            },
            10000);
    }

    // Periods of 10 ms on both sides; each waits until the frames sent so far have arrived.
    bool run(Milliseconds time) {
        for (qint64 t = 0; t < time.count(); t += 10) {
            a.tick();
            b.tick();
            QCoreApplication::processEvents();
            if (!QTest::qWaitFor([&] { return arrived(); }, 10000))
                return false;
        }
        return true;
    }
    bool arrived() const {
        return b.tap->frames.size() >= a.framesSent && a.tap->frames.size() >= b.framesSent;
    }

    WindowSide a;
    WindowSide b;
};

} // namespace amarel::e2e
