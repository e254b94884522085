// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// The model and the presentation as QML sees them, on test doubles and a virtual clock.
#include "../core/ModelFixture.h"
#include "core/AppModel.h"
#include "ui/present/Present.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QtQml/qqmlextensionplugin.h>
#include <QtQuickTest>

// These link in the statically built QML modules that the QML test files import.
Q_IMPORT_QML_PLUGIN(Amarel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Amarel_PresentPlugin)

using namespace amarel;

class Setup : public QObject {
    Q_OBJECT
public slots:
    // Qt Quick Test calls this for each engine. It builds the fixture, the model and then the
    // presentation on that model, and registers both as QML instances. A later call replaces the
    // earlier ones.
    void qmlEngineAvailable(QQmlEngine* engine) {
        engine->addImportPath(QStringLiteral("qrc:/"));
        m_fixture = std::make_unique<ModelFixture>();
        AppModel& model = m_fixture->make();
        AppModel::setQmlInstance(&model);
        m_present = std::make_unique<Present>(
            model, Present::Services{.clock = m_fixture->clock,
                                     .bundle = m_fixture->bundle,
                                     .signing = model.signingInfo(),
                                     .languageSettingsCommand = {},
                                     .chooseSystemMicMode = [this](MicMode mode) {
                                         // Records the raw value of each mode that QML asks the
                                         // system to use; chosenSystemMicModes returns them.
                                         m_chosen.append(rawValue(mode));
                                     }});
        Present::setQmlInstance(m_present.get());
        engine->rootContext()->setContextProperty(QStringLiteral("testRig"), this);
    }

    // Teardown runs in reverse order: the presentation goes first, since it uses the model, and
    // the fixture last, since it made the model.
    void cleanupTestCase() {
        m_present.reset();
        AppModel::setQmlInstance(nullptr);
        m_fixture.reset();
    }

    // The partner's side, as the relay would hand it over.
    void receive(const QString& json) {
        // JSON that does not decode into a message is dropped without reaching the model.
        if (const auto msg = Msg::decode(json.toUtf8()))
            m_fixture->model->relayReceived(*msg);
    }
    QStringList chosenSystemMicModes() const { return m_chosen; }

private:
    std::unique_ptr<ModelFixture> m_fixture;
    std::unique_ptr<Present> m_present;
    QStringList m_chosen;
};

QUICK_TEST_MAIN_WITH_SETUP(qmlapi, Setup)

#include "tst_qmlapi.moc"
