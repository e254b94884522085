// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

// Update path of the live activity: from an Update call on the bus to the notification
// replaced, the tray icon and the card redrawn; identical updates; and, with the path of an
// amarel-widget executable, that process's idle CPU and resident memory.
#include "shared/ActivityHostInterface.h"
#include "tests/widget/FakeDesktop.h"
#include "widget/ActivityBus.h"
#include "widget/ActivityStore.h"
#include "widget/CardModel.h"
#include "widget/CardWindow.h"
#include "widget/LiveNotifications.h"
#include "widget/LivePresenter.h"
#include "widget/ProgramClient.h"
#include "widget/TrayItem.h"
#include "widget/WidgetTranslations.h"

#include <QApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

using namespace amarel;
using State = AmarelActivityAttributes::ContentState;

namespace {

// Builds a method call on the activity host's service name, object path and interface. Callers
// either send it blocking on the session bus or asynchronously on the program's own connection.
QDBusMessage hostCall(const QString& method, const QVariantList& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(
        activityhost::serviceName, activityhost::objectPath, activityhost::interfaceName, method);
    message.setArguments(arguments);
    return message;
}

// Sorts a copy of the values and takes the one at index floor(p × n), clamped to the last element.
// With 200 latencies, p 0.5 gives index 100 and p 0.95 gives index 190. p 1.0 gives 200, which is
// clamped to 199, the maximum.
double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

// Polls the predicate and handles events in slices of up to 1 ms between checks. It returns false
// once more than timeoutMs has passed. Given a predicate that is never true, it becomes a sleep
// that keeps the event loop running.
bool waitFor(const std::function<bool()>& done, int timeoutMs = 5000) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// CPU seconds (user + system) and resident KiB of a process, from /proc.
std::pair<double, long> usage(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    // A process that has exited, or whose /proc entries cannot be opened, yields {-1, -1}.
    if (!stat.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly))
        return {-1, -1};
    const QByteArray line = stat.readAll();
    // The command name in parentheses may contain spaces, so fields are split only after the last
    // ')' and the following space. That makes element 0 the state field, so elements 11 and 12 are
    // utime and stime, counted in clock ticks.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const double ticks = double(sysconf(_SC_CLK_TCK));
    const double cpu = (fields.value(11).toDouble() + fields.value(12).toDouble()) / ticks;
    long rss = -1;
    // The line reads like "VmRSS:   51234 kB". The first token after the label is the size in KiB.
    // rss stays -1 if no such line exists.
    for (const QByteArray& entry : status.readAll().split('\n'))
        if (entry.startsWith("VmRSS:"))
            rss = entry.mid(6).trimmed().split(' ').value(0).toLong();
    return {cpu, rss};
}

// Starts the widget with its own temporary data directory and waits up to 20 s for it to own the
// host service name. It asks for one activity and lets start-up finish for 2 s. It then compares
// the process's CPU time across a 20 s sleep.
void idleCost(const QString& executable, const QByteArray& attributes, const QByteArray& content) {
    QTemporaryDir data;
    QProcess widget;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("AMAREL_WIDGET_DATA_DIR"), data.path());
    widget.setProcessEnvironment(env);
    widget.start(executable, {});
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!waitFor([&] { return bus.interface()->isServiceRegistered(activityhost::serviceName); },
                 20000)) {
        std::printf("idle: amarel-widget did not come up\n");
        return;
    }
    // Blocking call: the sleep below only starts once the widget has answered the request.
    bus.call(hostCall(QStringLiteral("Request"),
                      {QString::fromUtf8(attributes), QString::fromUtf8(content)}));
    QThread::sleep(2); // start-up work done
    const auto before = usage(widget.processId());
    const int seconds = 20;
    QThread::sleep(seconds);
    const auto after = usage(widget.processId());
    // CPU percentage is 100 × CPU seconds spent ÷ 20 s; for example, 0.02 s gives 0.1 %. Resident
    // KiB ÷ 1024 gives MiB.
    std::printf("idle, one activity shown, card hidden: CPU %.3f %% of a core over %d s "
                "(goal <= 0.1 %%), resident %.1f MiB (goal <= 60 MiB)\n",
                100.0 * (after.first - before.first) / seconds, seconds, after.second / 1024.0);
    widget.terminate();
    widget.waitForFinished(5000);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    installWidgetTranslations();
    // The optional first argument is the widget executable; when it is absent, the idle
    // measurement at the end is skipped.
    const QString widgetExecutable = app.arguments().value(1);

    FakeNotificationServer server;
    if (!server.start()) {
        std::printf("no session bus (run under scripts/with-dbus.sh)\n");
        return 1;
    }
    QTemporaryDir data;
    ActivityStore store(data.path());
    LiveNotifications notifications;
    ProgramClient program;
    TrayItem tray;
    CardModel card;
    CardWindow cardWindow(card);
    // The presenter drives the notification, program client, tray, card model and card window from
    // the store that the bus host writes into.
    LivePresenter presenter(store, {&notifications, &program, &tray, &card, &cardWindow});
    ActivityBus host(store);
    if (!host.publish(QDBusConnection::sessionBus()))
        return 1;
    cardWindow.show();
    int frames = 0;
    // Counts frames drawn by the card window. The direct connection makes the counter run in
    // whichever thread emits afterRendering.
    QObject::connect(
        cardWindow.window(), &QQuickWindow::afterRendering, &app, [&] { ++frames; },
        Qt::DirectConnection);

    // The program's side: its own connection, as the live activity controller calls.
    QDBusConnection client =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("program"));
    // Initial content for the activity; later updates change only partnerTalking.
    State state;
    state.partnerOnline = true;
    state.speakerOn = true;
    state.myMicMode = QStringLiteral("standard");
    state.partnerBattery = 80;
    const QByteArray attributes = AmarelActivityAttributes{QStringLiteral("Sam")}.encode();
    // The host answers in this thread: every call is asynchronous.
    QDBusPendingCall requested =
        client.asyncCall(hostCall(QStringLiteral("Request"), {QString::fromUtf8(attributes),
                                                              QString::fromUtf8(state.encode())}));
    waitFor([&] { return requested.isFinished(); });
    // The first reply argument of Request is the activity id that every Update below names.
    const QString id = requested.reply().arguments().value(0).toString();
    // Waits until the first notification exists and the card has drawn once, so each update's
    // baselines start from a drawn state.
    waitFor([&] { return server.notices().size() == 1 && frames > 0; });

    std::vector<double> latencies;
    const int updates = 200;
    for (int i = 0; i < updates; ++i) {
        // Flipping partnerTalking makes every update differ from the last. Each update is timed
        // until a new notice, a new tray icon draw and a new card frame have all been seen.
        state.partnerTalking = !state.partnerTalking;
        const qsizetype notices = server.notices().size();
        const int draws = tray.iconDraws();
        const int rendered = frames;
        QElapsedTimer timer;
        timer.start();
        client.asyncCall(
            hostCall(QStringLiteral("Update"), {id, QString::fromUtf8(state.encode())}));
        if (!waitFor([&] {
                return server.notices().size() > notices && tray.iconDraws() > draws &&
                       frames > rendered;
            })) {
            // If one of the three outputs does not change within 5 s, this reports how many of
            // each arrived and exits with status 1.
            std::printf("update %d was not drawn (notifications %d, tray %d, card frames %d)\n", i,
                        int(server.notices().size() - notices), tray.iconDraws() - draws,
                        frames - rendered);
            return 1;
        }
        latencies.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("update path, bus call to notification + tray icon + card redrawn, %d updates: "
                "p50 %.2f ms, p95 %.2f ms, max %.2f ms (goal <= 50 ms)\n",
                updates, percentile(latencies, 0.5), percentile(latencies, 0.95),
                percentile(latencies, 1.0));

    // The state is not changed in this phase, so all 200 updates repeat what is already shown. The
    // deltas counted here show how much work identical updates still cause.
    const qsizetype notices = server.notices().size();
    const int draws = tray.iconDraws();
    const int records = card.records();
    for (int i = 0; i < updates; ++i)
        client.asyncCall(
            hostCall(QStringLiteral("Update"), {id, QString::fromUtf8(state.encode())}));
    // A final call answered means every update before it has been handled.
    QDBusPendingCall listed = client.asyncCall(hostCall(QStringLiteral("List"), {}));
    waitFor([&] { return listed.isFinished(); });
    // An extra 300 ms of event handling lets any late notice, icon draw or card change show up in
    // the counts.
    waitFor([] { return false; }, 300);
    std::printf("%d identical updates: %lld notifications, %d tray icon draws, %d card changes\n",
                updates, qlonglong(server.notices().size() - notices), tray.iconDraws() - draws,
                card.records() - records);

    // Releases the host's service name and object path on the session bus so the spawned widget
    // process can register them itself.
    if (!widgetExecutable.isEmpty()) {
        host.deleteLater();
        QDBusConnection::sessionBus().unregisterService(activityhost::serviceName);
        QDBusConnection::sessionBus().unregisterObject(activityhost::objectPath);
        idleCost(widgetExecutable, attributes, state.encode());
    }
    return 0;
}
