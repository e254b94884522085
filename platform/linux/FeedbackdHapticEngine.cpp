// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/linux/FeedbackdHapticEngine.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QLoggingCategory>

#include <cmath>

namespace amarel {

namespace {
// Logging for this file goes under the device category, not a category of its own.
Q_LOGGING_CATEGORY(lcFeedbackd, "amarel.device")

const QString kService = QStringLiteral("org.sigxcpu.Feedback");
const QString kPath = QStringLiteral("/org/sigxcpu/Feedback");
const QString kInterface = QStringLiteral("org.sigxcpu.Feedback");
const QString kHapticInterface = QStringLiteral("org.sigxcpu.Feedback.Haptic");

// One (du) of Vibrate: magnitude 0..1 and milliseconds.
struct VibrateStep {
    // Rounded to hundredths in output, so neighbouring steps can be compared for equality exactly.
    double magnitude = 0;
    uint durationMs = 0;
};

// Writes a step as a D-Bus structure of a double and a uint32, in that order, which gives the
// element type (du) of the Vibrate pattern.
QDBusArgument& operator<<(QDBusArgument& arg, const VibrateStep& step) {
    arg.beginStructure();
    arg << step.magnitude << step.durationMs;
    arg.endStructure();
    return arg;
}

// The matching reader. qDBusRegisterMetaType needs both directions, even though no reply here
// carries steps.
const QDBusArgument& operator>>(const QDBusArgument& arg, VibrateStep& step) {
    arg.beginStructure();
    arg >> step.magnitude >> step.durationMs;
    arg.endStructure();
    return arg;
}
} // namespace
} // namespace amarel

// Declared at global scope, as the macro requires. It lets QVariant::fromValue wrap the pattern in
// output.
Q_DECLARE_METATYPE(amarel::VibrateStep)

namespace amarel {

// A bus that is not connected, an error reply or a timeout all return the default Probe, with both
// flags false.
FeedbackdHapticEngine::Probe FeedbackdHapticEngine::probe(const QDBusConnection& bus,
                                                          int timeoutMs) {
    Probe probe;
    if (!bus.isConnected())
        return probe;
    const QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.DBus.Introspectable"),
        QStringLiteral("Introspect"));
    // Blocks the calling thread for at most timeoutMs.
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCInfo(lcFeedbackd) << "feedbackd does not answer:" << reply.errorName();
        return probe;
    }
    probe.answered = true;
    // feedbackd exports the Haptic interface only when it found a vibration motor.
    const QString xml = reply.arguments().first().toString();
    // Searching for the quoted name matches only an interface whose name equals it, not one that
    // merely begins with it.
    probe.hapticInterface = xml.contains(QStringLiteral("\"%1\"").arg(kHapticInterface));
    return probe;
}

FeedbackdHapticEngine::FeedbackdHapticEngine(const QDBusConnection& bus, bool hapticInterface,
                                             QString appId, Clock& clock, QObject* parent)
    : QObject(parent)
    , RumbleHapticEngine(clock)
    , m_bus(bus)
    , m_hapticInterface(hapticInterface)
    , m_appId(std::move(appId)) {
    // Both registrations must exist before output marshals a QList<VibrateStep> as the array
    // a(du).
    qDBusRegisterMetaType<VibrateStep>();
    qDBusRegisterMetaType<QList<VibrateStep>>();
    m_watcher =
        new QDBusServiceWatcher(kService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                serviceOwnerChanged(newOwner);
            });
}

FeedbackdHapticEngine::~FeedbackdHapticEngine() = default;

void FeedbackdHapticEngine::output(const QList<RumbleStep>& steps) {
    // The motor has no sharpness; neighbours that differed only in it merge.
    QList<VibrateStep> pattern;
    for (const RumbleStep& step : steps) {
        // Example: steps of 0.503 for 40 ms and 0.497 for 60 ms, differing only in sharpness, both
        // round to 0.5 and merge into one step of 0.5 for 100 ms. Only adjacent steps merge.
        const double magnitude = std::round(double(step.magnitude) * 100.0) / 100.0;
        if (!pattern.isEmpty() && pattern.last().magnitude == magnitude)
            pattern.last().durationMs += uint(step.durationMs);
        else
            pattern.append({magnitude, uint(step.durationMs)});
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kHapticInterface,
                                                       QStringLiteral("Vibrate"));
    // The argument order is the app id, then the pattern.
    call << m_appId << QVariant::fromValue(pattern);
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    // The reply arrives later. A failure sets m_failed, which makes healthy() false until a new
    // owner of the service appears.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        // Deleted later because the watcher is still emitting its own signal.
        w->deleteLater();
        const QDBusPendingReply<bool> reply = *w;
        if (reply.isError()) {
            qCInfo(lcFeedbackd) << "feedbackd Vibrate failed:" << reply.error().name()
                                << reply.error().message();
            m_failed = true;
        } else if (!reply.value()) {
            qCInfo(lcFeedbackd) << "feedbackd refused the vibration pattern";
            m_failed = true;
        }
    });
}

// A vanished service keeps any earlier failure. Only a new owner clears m_failed, so healthy() can
// become true again.
void FeedbackdHapticEngine::serviceOwnerChanged(const QString& newOwner) {
    // A restarted (or vanished) feedbackd has forgotten what it was playing.
    qCInfo(lcFeedbackd) << "feedbackd" << (newOwner.isEmpty() ? "left the bus" : "restarted");
    if (!newOwner.isEmpty())
        m_failed = false;
    resetState();
}

FeedbackdFeedbackGenerators::FeedbackdFeedbackGenerators(const QDBusConnection& bus, QString appId,
                                                         QObject* parent)
    : QObject(parent)
    , m_bus(bus)
    , m_appId(std::move(appId)) {}

void FeedbackdFeedbackGenerators::notificationSuccess() {
    // The event names are C strings, so they are converted to QString here.
    trigger(QString::fromLatin1(successEvent));
}

void FeedbackdFeedbackGenerators::impactMedium() {
    trigger(QString::fromLatin1(impactEvent));
}

void FeedbackdFeedbackGenerators::trigger(const QString& event) {
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                       QStringLiteral("TriggerFeedback"));
    // -1: the event's own length from the feedback theme.
    call << m_appId << event << QVariantMap() << -1;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    // Only the event name is captured. Failures are logged at debug level and change no state.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [event](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        if (w->isError())
            qCDebug(lcFeedbackd) << "feedbackd event" << event << "failed:" << w->error().message();
    });
}

} // namespace amarel
