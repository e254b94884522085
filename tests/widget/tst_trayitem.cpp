#include "tests/widget/FakeWatcher.h"
#include "widget/TrayIconPainter.h"
#include "widget/TrayItem.h"
#include "widget/WidgetTranslations.h"

#include <QApplication>
#include <QDBusArgument>
#include <QDBusPendingCallWatcher>
#include <QSignalSpy>
#include <QTest>
#include <unistd.h>

using namespace amarel;
using State = live::State;

namespace {

State record(bool partnerTalking, bool speakerOn = true) {
    State state;
    state.partnerOnline = true;
    state.partnerTalking = partnerTalking;
    state.speakerOn = speakerOn;
    state.myMicMode = QStringLiteral("standard");
    return state;
}

// The item's images by size, as the tray host reads them (ARGB32 in network byte order).
QMap<int, QImage> decodePixmaps(const QDBusArgument& argument) {
    QMap<int, QImage> images;
    argument.beginArray();
    while (!argument.atEnd()) {
        int width = 0, height = 0;
        QByteArray bytes;
        argument.beginStructure();
        argument >> width >> height >> bytes;
        argument.endStructure();
        if (width <= 0 || height <= 0 || bytes.size() != width * height * 4)
            continue;
        QImage image(width, height, QImage::Format_ARGB32);
        const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uchar* p = data + 4 * (y * width + x);
                image.setPixel(x, y, qRgba(p[1], p[2], p[3], p[0]));
            }
        images.insert(width, image);
    }
    argument.endArray();
    return images;
}

} // namespace

// The tray item against a StatusNotifierWatcher on a private bus, read back as a tray host
// reads it, over its own connection.
class TestTrayItem : public QObject {
    Q_OBJECT

    FakeWatcher m_watcher;
    QDBusConnection m_host =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("tray-host"));

    // The reply of a call to the item registered last; the item answers in this thread.
    QDBusMessage callItem(const QString& interface, const QString& method,
                          const QVariantList& arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            m_watcher.items().value(m_watcher.items().size() - 1),
            QStringLiteral("/StatusNotifierItem"), interface, method);
        message.setArguments(arguments);
        QDBusPendingCallWatcher watcher(m_host.asyncCall(message));
        if (!QTest::qWaitFor([&] { return watcher.isFinished(); }, 20000))
            return {};
        return watcher.reply();
    }

    QVariant itemProperty(const QString& name) {
        const QDBusMessage reply =
            callItem(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                     {QStringLiteral("org.kde.StatusNotifierItem"), name});
        if (reply.type() != QDBusMessage::ReplyMessage)
            return {};
        return reply.arguments().value(0).value<QDBusVariant>().variant();
    }

    QMap<int, QImage> icons() {
        return decodePixmaps(itemProperty(QStringLiteral("IconPixmap")).value<QDBusArgument>());
    }

    static bool sameImage(const QImage& shown, const State& state) {
        return shown ==
               live::trayIconImage(state, shown.width()).convertToFormat(QImage::Format_ARGB32);
    }

private slots:
    void initTestCase() {
        installWidgetTranslations();
        // Qt decides once, at the first tray icon, whether the bus has a tray.
        QVERIFY(m_watcher.start());
    }

    void registersAndDrawsTheRecord() {
        TrayItem tray;
        tray.show(QStringLiteral("Sam"), record(false));
        QTRY_COMPARE_WITH_TIMEOUT(m_watcher.items().size(), 1, 20000);
        QVERIFY(tray.isShown());

        QMap<int, QImage> walkie = icons();
        QVERIFY(walkie.contains(22) && walkie.contains(16));
        for (const QImage& image : std::as_const(walkie))
            QVERIFY2(sameImage(image, record(false)), qPrintable(QString::number(image.width())));

        tray.show(QStringLiteral("Sam"), record(true));
        QMap<int, QImage> talking;
        QTRY_VERIFY_WITH_TIMEOUT((talking = icons()).value(22) != walkie.value(22), 20000);
        for (const QImage& image : std::as_const(talking))
            QVERIFY(sameImage(image, record(true)));

        const QDBusArgument tip = itemProperty(QStringLiteral("ToolTip")).value<QDBusArgument>();
        QString iconName, title, text;
        tip.beginStructure();
        tip >> iconName;
        tip.beginArray();
        while (!tip.atEnd()) {
            tip.beginStructure();
            int w, h;
            QByteArray bytes;
            tip >> w >> h >> bytes;
            tip.endStructure();
        }
        tip.endArray();
        tip >> title >> text;
        tip.endStructure();
        QVERIFY2((title + text).contains(QStringLiteral("Sam")), qPrintable(title + text));
        QVERIFY2((title + text).contains(QStringLiteral("Talking to you")), qPrintable(title));
    }

    void clickTogglesTheCard() {
        TrayItem tray;
        QSignalSpy toggles(&tray, &TrayItem::cardToggleRequested);
        const qsizetype before = m_watcher.items().size();
        tray.show(QStringLiteral("Sam"), record(false));
        QTRY_COMPARE_WITH_TIMEOUT(m_watcher.items().size(), before + 1, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(itemProperty(QStringLiteral("Status")).isValid(), 20000);
        const QDBusMessage reply = callItem(QStringLiteral("org.kde.StatusNotifierItem"),
                                            QStringLiteral("Activate"), {10, 10});
        QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE_WITH_TIMEOUT(toggles.size(), 1, 20000);
    }

    void identicalRecordsDrawNothingAndHidingLastsUntilAChange() {
        TrayItem tray;
        tray.show(QStringLiteral("Sam"), record(false));
        tray.show(QStringLiteral("Sam"), record(false));
        QCOMPARE(tray.iconDraws(), 1);
        tray.hideUntilNextChange();
        QVERIFY(!tray.isShown());
        tray.show(QStringLiteral("Sam"), record(false));
        QVERIFY(!tray.isShown());
        tray.show(QStringLiteral("Sam"), record(false, false));
        QVERIFY(tray.isShown());
        QCOMPARE(tray.iconDraws(), 2);
        tray.clear();
        QVERIFY(!tray.isShown());
    }

    void menuOffersTheActions() {
        TrayItem tray;
        QSignalSpy heartbeat(&tray, &TrayItem::heartbeatRequested);
        QSignalSpy speaker(&tray, &TrayItem::speakerToggleRequested);
        QSignalSpy open(&tray, &TrayItem::openRequested);
        tray.show(QStringLiteral("Sam"), record(false, true));
        QStringList texts;
        for (QAction* action : tray.menu().actions())
            if (!action->isSeparator())
                texts.append(action->text());
        QCOMPARE(texts,
                 (QStringList{"Heartbeat", "Mute", "Open Amarel", "Hide until the next change"}));
        tray.show(QStringLiteral("Sam"), record(false, false));
        QCOMPARE(tray.menu().actions().at(1)->text(), QStringLiteral("Unmute"));
        for (QAction* action : tray.menu().actions())
            action->trigger();
        QCOMPARE(heartbeat.size(), 1);
        QCOMPARE(speaker.size(), 1);
        QCOMPARE(open.size(), 1);
        QVERIFY(!tray.isShown()); // the last entry hid it
    }
};

int main(int argc, char** argv) {
    // The tray needs a desktop platform: without an X display, run again under Xvfb.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && !qEnvironmentVariableIsSet("AMAREL_XVFB")) {
        qputenv("AMAREL_XVFB", "1");
        QList<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"),
                          const_cast<char*>("-s"), const_cast<char*>("-screen 0 640x480x24")};
        for (int i = 0; i < argc; ++i)
            args.append(argv[i]);
        args.append(nullptr);
        execvp("xvfb-run", args.data());
        qFatal("xvfb-run could not be started");
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestTrayItem test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_trayitem.moc"
