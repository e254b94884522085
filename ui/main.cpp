// SPDX-FileCopyrightText: 2026 The Amarel authors
// SPDX-License-Identifier: GPL-3.0-or-later

#include "audio/AudioSelfTest.h"
#include "audio/FileAudioDevice.h"
#include "core/AppModel.h"
#include "core/Localized.h"
#include "platform/BundleInfo.h"
#include "platform/Clock.h"
#include "platform/IntentBridge.h"
#include "platform/Profile.h"
#include "platform/linux/DesktopMotion.h"
#include "ui/AppScene.h"
#include "ui/DesktopIntegration.h"
#include "ui/HeadlessConsole.h"
#include "ui/TerminationSignals.h"
#include "ui/present/Present.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QQuickStyle>
#include <QStandardPaths>
#include <QTextStream>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

// Static QML modules must be imported into the binary for their types to load. The theme and
// screens modules are imported only when they are built.
Q_IMPORT_QML_PLUGIN(Amarel_CorePlugin)
Q_IMPORT_QML_PLUGIN(Amarel_PresentPlugin)
#ifdef AMAREL_HAVE_THEME
Q_IMPORT_QML_PLUGIN(Amarel_ThemePlugin)
#endif
#ifdef AMAREL_HAVE_SCREENS
Q_IMPORT_QML_PLUGIN(Amarel_ScreensPlugin)
#endif

using namespace amarel;

namespace {

// Exit code 2 marks a refused command line or a failed create or join. Otherwise the event loop's
// exit code is returned.
int runHeadless(QCoreApplication& app, const QCommandLineParser& args) {
    if (args.isSet(QStringLiteral("create")) && args.isSet(QStringLiteral("join"))) {
        std::fprintf(stderr, "amarel: --create and --join exclude each other\n");
        return 2;
    }
    const QString micFile = args.value(QStringLiteral("mic-file"));
    const QString speakerFile = args.value(QStringLiteral("speaker-file"));
    // Only the microphone file is checked, because it is read. The speaker file is only written
    // to, as its option says.
    if (!micFile.isEmpty() && !QFileInfo(micFile).isReadable()) {
        std::fprintf(stderr, "amarel: cannot read %s\n", qPrintable(micFile));
        return 2;
    }
    // Must come before AppModel::shared(), which builds the services and reads the override once.
    // With only a speaker file, the device has no microphone, so record permission is refused.
    if (!micFile.isEmpty() || !speakerFile.isEmpty()) {
        // Sound hardware made of files: the microphone plays one in real time, the speaker
        // writes the other.
        AppModel::useAudioDevice(std::make_unique<FileAudioDevice>(micFile, speakerFile),
                                 !micFile.isEmpty());
    }
    AppModel& model = AppModel::shared();
    // Desktop shortcuts (amarel --intent ...) and the live activity's buttons reach this
    // instance over the session bus.
    publishIntents();
    HeadlessConsole console(model);
    console.setSystemMicModeChooser([](MicMode mode) { AppModel::chooseSystemMicMode(mode); });
    QObject::connect(&console, &HeadlessConsole::quitRequested, &app, &QCoreApplication::quit);
    // The relay and name are stored before any pairing step, so create, join or start use them.
    if (args.isSet(QStringLiteral("server")))
        model.settings().setServerURL(args.value(QStringLiteral("server")));
    if (args.isSet(QStringLiteral("name")))
        model.settings().setMyName(args.value(QStringLiteral("name")));

    if (args.isSet(QStringLiteral("create"))) {
        if (!console.create())
            return 2;
    } else if (args.isSet(QStringLiteral("join"))) {
        if (!console.join(args.value(QStringLiteral("join"))))
            return 2;
    } else if (model.pairing().paired()) {
        // A pairing survives restarts: start paired and connect.
        console.print(QStringLiteral("code"), model.pairing().code());
        model.start();
    } else {
        console.print(QStringLiteral("paired"), QStringLiteral("false"));
    }
    console.listen(0);
    return app.exec();
}

// The desktop's region-and-language settings, when one we know is installed.
QStringList languageSettingsCommand() {
    if (!QStandardPaths::findExecutable(QStringLiteral("gnome-control-center")).isEmpty())
        return {QStringLiteral("gnome-control-center"), QStringLiteral("region")};
    if (!QStandardPaths::findExecutable(QStringLiteral("systemsettings")).isEmpty())
        return {QStringLiteral("systemsettings"), QStringLiteral("kcm_regionandlang")};
    return {};
}

// Returns 2 when the screens are unavailable or fail to load, 0 when another instance took over,
// and otherwise the event loop's exit code.
int runWindow(QGuiApplication& app, const QCommandLineParser& args) {
    if (!AppScene::screensAvailable())
        return 2;
    // Wayland shells match the window to its desktop entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.amarel.Amarel"));
    const QStringList urls = args.positionalArguments();
    // One instance per profile: a later launch hands over its link (or "show the window").
    if (handToRunningInstance(urls.value(0)))
        return 0;
    // From the start: a termination request that arrives while the screens load waits in the
    // signal pipe until the event loop runs, instead of killing the process unsaved.
    AppScene* openScene = nullptr;
    // openScene is captured by reference and stays null until the scene is open. An early signal
    // therefore just ends the event loop, while a later one goes through the scene's own quit.
    onTerminationSignals([&app, &openScene] {
        if (openScene)
            openScene->quit();
        else
            app.quit();
    });

    // The first shared() call builds the services and the model. --server is stored before the
    // screens read the settings.
    AppModel& model = AppModel::shared();
    if (args.isSet(QStringLiteral("server")))
        model.settings().setServerURL(args.value(QStringLiteral("server")));
    Present present(model, {.clock = Clock::system(),
                            .bundle = BundleInfo::main(),
                            .signing = model.signingInfo(),
                            .languageSettingsCommand = languageSettingsCommand(),
                            // Our panel stands in for the system's: a choice there is the choice.
                            .chooseSystemMicMode = [&model](MicMode mode) {
                                // A choice in the panel selects the mode on the model's
                                // microphone, instead of writing the system setting as the
                                // headless console does.
                                model.microphone().select(mode);
                            }});
    // Both instances are set before scene.load() runs the QML.
    AppModel::setQmlInstance(&model);
    Present::setQmlInstance(&present);
    DesktopIntegration desktop(model);
    DesktopMotion motion;
    // Takes the current setting at start, then follows each change through the connection below.
    present.setReducedMotion(motion.reduced());
    QObject::connect(&motion, &DesktopMotion::reducedChanged, &present, &Present::setReducedMotion);

    // The style has to be chosen before the QML engine creates any control.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    AppScene scene(app, model);
    if (!scene.load())
        return 2;
    // Connected only after a successful load, since a failed load has already returned.
    QObject::connect(&present, &Present::quitRequested, &scene, &AppScene::quit);
    // Requests from later launches arrive here: a plain show, a link that is handled and then
    // shown, or a quit.
    setInstanceRequests([&scene] { scene.show(); },
                        [&scene, &model](const QString& url) {
                            model.pairing().handle(url);
                            scene.show();
                        },
                        [&scene] { scene.quit(); });
    publishIntents();
    // Set just before opening, so from now on a termination signal goes through the scene.
    openScene = &scene;
    scene.open(args.isSet(QStringLiteral("hidden")));
    // Links given on the command line are handled only once the scene is open, each in turn.
    for (const QString& url : urls)
        model.pairing().handle(url);
    return app.exec();
}

} // namespace

int main(int argc, char* argv[]) {
    // The program prints only its own lines; diagnostics stay off unless QT_LOGGING_RULES
    // (which takes precedence) asks for them.
    QLoggingCategory::setFilterRules(QStringLiteral("amarel.*.debug=false\namarel.*.info=false"));
    // Only the window needs a display; every other mode runs on a plain core application.
    bool window = true;
    // A raw scan before any application object exists, because the kind of application must be
    // chosen before QCommandLineParser can run. The --intent form with a separate value is caught
    // by the exact match.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--headless" || arg == "--audio-test" || arg == "--intent" ||
            arg.startsWith("--intent=") || arg == "--help" || arg == "-h" || arg == "--version" ||
            arg == "-v")
            window = false;
    }
    std::unique_ptr<QCoreApplication> application =
        window ? std::make_unique<QGuiApplication>(argc, argv)
               : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication& app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("amarel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(AMAREL_VERSION));

    QCommandLineParser args;
    args.setApplicationDescription(
        QStringLiteral("Amarel: a private voice link between two people."));
    args.addHelpOption();
    args.addVersionOption();
    args.addOptions({
        {QStringLiteral("headless"),
         QStringLiteral("Run the model without screens: events on standard output, commands on "
                        "standard input.")},
        {QStringLiteral("profile"), QStringLiteral("Keep every file of this instance under DIR."),
         QStringLiteral("DIR")},
        {QStringLiteral("server"),
         QStringLiteral("Relay address to use (stored in the preferences)."),
         QStringLiteral("URL")},
        {QStringLiteral("name"), QStringLiteral("Own display name (stored in the preferences)."),
         QStringLiteral("NAME")},
        {QStringLiteral("create"),
         QStringLiteral("Create a pairing code and pair as its creator.")},
        {QStringLiteral("join"), QStringLiteral("Pair with the code the partner created."),
         QStringLiteral("CODE")},
        {QStringLiteral("mic-file"),
         QStringLiteral("Headless: the microphone plays this WAVE file in real time (silence "
                        "after its end)."),
         QStringLiteral("IN.wav")},
        {QStringLiteral("speaker-file"),
         QStringLiteral("Headless: whatever the speaker plays is written to this WAVE file."),
         QStringLiteral("OUT.wav")},
    });
    args.addOption({QStringLiteral("audio-test"),
                    QStringLiteral("Play a sweep on the default speaker, listen for it on the "
                                   "microphone and report (the audio self-test).")});
    args.addOption({QStringLiteral("intent"),
                    QStringLiteral("Run an intent in the running instance: heartbeat or speaker."),
                    QStringLiteral("NAME")});
    args.addOption({QStringLiteral("hidden"),
                    QStringLiteral("Start in the background, with the window closed.")});
    args.addPositionalArgument(QStringLiteral("url"),
                               QStringLiteral("A join link (amarel://join?code=...) to open."),
                               QStringLiteral("[url]"));
    // process() prints help or the version and exits for those options, which is why they skip the
    // display above.
    args.process(app);

    // The profile is set before anything builds the services, which read Profile::current() once,
    // on first use.
    if (args.isSet(QStringLiteral("profile")))
        Profile::setCurrent(Profile::inDirectory(args.value(QStringLiteral("profile"))));
    installTranslations();

    // These two modes return before this function builds any model.
    if (args.isSet(QStringLiteral("audio-test"))) {
        QTextStream out(stdout);
        return runAudioSelfTest(out);
    }
    if (args.isSet(QStringLiteral("intent")))
        return runIntentCommand(args.value(QStringLiteral("intent")));

    if (args.isSet(QStringLiteral("headless")))
        return runHeadless(app, args);

    // The cast holds: a QGuiApplication was made whenever none of the listed flags appeared, and
    // each of their modes has returned or exited above.
    return runWindow(static_cast<QGuiApplication&>(app), args);
}
