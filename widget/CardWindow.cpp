// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "widget/CardWindow.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QScreen>

namespace amarel {
namespace {

Q_LOGGING_CATEGORY(lcCard, "amarel.widget.card")

// Away from the screen's edge, where trays usually sit (top right).
constexpr int edgeMargin = 12;

} // namespace

CardWindow::CardWindow(CardModel& model, QObject* parent)
    : QObject(parent)
    , m_model(model) {}

CardWindow::~CardWindow() = default;

bool CardWindow::load() {
    // Loading happens once; later calls reuse the window while it exists.
    if (m_window)
        return true;
    m_engine = std::make_unique<QQmlApplicationEngine>();
    // The linked-in modules keep their qmldir files in the resources.
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    // Set before load so that the root object receives the model when it is created.
    m_engine->setInitialProperties({{QStringLiteral("model"), QVariant::fromValue(&m_model)}});
    m_engine->load(QUrl(QStringLiteral("qrc:/Amarel/Widget/CardWindow.qml")));
    const auto roots = m_engine->rootObjects();
    m_window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(roots.constFirst());
    if (!m_window) {
        qCWarning(lcCard) << "the card could not be loaded";
        // Dropping the engine lets the next show try again from scratch.
        m_engine.reset();
        return false;
    }
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Placed only on the first load, at the top right: with an available area from x 0 to 1919
        // and a 400-wide window, x is 1919 − 400 − 12 = 1507.
        m_window->setPosition(area.right() - m_window->width() - edgeMargin,
                              area.top() + edgeMargin);
    }
    return true;
}

void CardWindow::toggle() {
    // Before the first load isVisible is false, so toggling then loads and shows the card.
    if (isVisible())
        hide();
    else
        show();
}

void CardWindow::show() {
    if (!load())
        return;
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void CardWindow::hide() {
    // Does nothing before the first load, so hiding never creates the engine.
    if (m_window)
        m_window->hide();
}

} // namespace amarel
