#include "app/AppDelegate.h"
#include "app/CrashReporter.h"
#include "app/SingleInstance.h"
#include "app/WindowStateFile.h"
#include "model/Diagnostics.h"
#include "model/QtMessageConsole.h"
#include "model/World.h"
#include "views/AccessibleInterfaceFactory.h"
#include "views/WebEngineEnvironment.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QMessageBox>

#include <cstdio>

namespace {

QStringList absolutePaths(const QStringList& paths)
{
    QStringList absolute;
    for (const QString& path : paths)
        absolute << QFileInfo(path).absoluteFilePath();
    return absolute;
}

// A new world is typed and shown in this desktop's fixed-width font, in whole points, which is
// what a world file keeps.
void useDesktopFixedFontForNewWorlds()
{
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (fixed.pointSizeF() > 0)
        World::setDefaultFont(fixed.family(), qRound(fixed.pointSizeF()));
}

// The installed icon theme's, so a theme can restyle it; the bundled one when Quorlan runs from
// its build folder or the theme has none.
void useApplicationIcon()
{
    QIcon bundled;
    for (const int size : {16, 32, 48, 64, 128, 256})
        bundled.addFile(QStringLiteral(":/icons/%1x%1/quorlan.png").arg(size), QSize(size, size));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("quorlan"), bundled));
}

// Before the first window saves its frame over a window state that Qt could not read whole.
void keepDamagedWindowState()
{
    const Result<std::optional<QString>> kept =
        WindowStateFile::keepCopyIfDamaged(WindowStateFile::path());
    if (!kept)
        std::fprintf(stderr, "quorlan: %s\n", qUtf8Printable(kept.error().message));
    else if (*kept)
        std::fprintf(stderr,
                     "quorlan: the window state could not be read whole; it was kept in %s\n",
                     qUtf8Printable(**kept));
}

void tellAboutLastCrash(const QString& report)
{
    std::fprintf(stderr, "quorlan: the last run stopped unexpectedly; its report is %s\n",
                 qUtf8Printable(report));
    auto* box = new QMessageBox(
        QMessageBox::Information, QApplication::applicationDisplayName(),
        QApplication::translate("main", "Quorlan stopped unexpectedly the last time it ran."),
        QMessageBox::Ok);
    box->setInformativeText(
        QApplication::translate("main", "A report was left in %1. Nothing was sent anywhere.")
            .arg(report));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// The running Quorlan is alive (it holds its lock) but did not take the files: it keeps them
// coming, and this launch must not start a second Quorlan beside it.
void tellInstanceIsBusy(const QStringList& files)
{
    const QString what = files.isEmpty()
                             ? QApplication::translate("main", "did not answer")
                             : QApplication::translate("main", "did not take %1 in time")
                                   .arg(files.join(QStringLiteral(", ")));
    const QString message =
        QApplication::translate("main", "Quorlan is running but busy: it %1. Try again once it "
                                        "responds.")
            .arg(what);
    std::fprintf(stderr, "quorlan: %s\n", qUtf8Printable(message));
    if (!AppDelegate::runsUnderTestHarness())
        QMessageBox::warning(nullptr, QApplication::applicationDisplayName(), message);
}

// What a launch that could not be served returns: "try again later".
constexpr int instanceBusyExitCode = 75;

} // namespace

// quorlan [FILE...]: opens each world document in a session window of its own, which connects at
// once; without files, opens the world picker and the universal events window as the preferences
// say, and the picker also when they ask for neither, so a launch never ends without a window.
// When Quorlan is already running, it opens the files there, or without files shows its world
// picker; when that Quorlan is busy and does not take them, says so and ends with status 75.
int main(int argc, char* argv[])
{
    QtMessageConsole::install();
    const QString crashFolder = CrashReporter::defaultFolder();
    CrashReporter::install(crashFolder, QStringLiteral(QUORLAN_VERSION));

    WebEngineEnvironment::prepare();
    QApplication application(argc, argv);
    AccessibleInterfaceFactory::install();
    // Lower case: the window state then sits beside the preferences, in ~/.config/quorlan.
    QApplication::setApplicationName(QStringLiteral("quorlan"));
    QApplication::setOrganizationName(QStringLiteral("quorlan"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quorlan"));
    QApplication::setApplicationVersion(QStringLiteral(QUORLAN_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("quorlan"));
    useApplicationIcon();
    useDesktopFixedFontForNewWorlds();

    const QStringList files = absolutePaths(QApplication::arguments().mid(1));
    SingleInstance instance(SingleInstance::defaultSocketPath());
    switch (instance.start(files)) {
    case SingleInstance::Start::handedOff:
        return 0;
    case SingleInstance::Start::busy:
        tellInstanceIsBusy(files);
        return instanceBusyExitCode;
    case SingleInstance::Start::runHere:
        break;
    }
    keepDamagedWindowState();

    AppDelegate delegate;
    QObject::connect(&instance, &SingleInstance::filesReceived, &delegate,
                     [&delegate](const QStringList& received) {
                         if (received.isEmpty())
                             delegate.showWorldPicker();
                         else
                             delegate.openFiles(received);
                     });
    if (!AppDelegate::runsUnderTestHarness())
        if (const std::optional<QString> report = CrashReporter::takeUntoldReport(crashFolder))
            tellAboutLastCrash(*report);
    // Files given open just those documents, as when a document is opened from the desktop.
    if (files.isEmpty())
        delegate.applicationDidFinishLaunching();
    else
        delegate.openFiles(files);
    if (QApplication::topLevelWindows().isEmpty())
        return files.isEmpty() ? 0 : 1;
    // Closing the last window quits the way the Quit command does, saving the preferences.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&application, &QGuiApplication::lastWindowClosed, &delegate,
                     &AppDelegate::quit);
    const int status = QApplication::exec();
    Diagnostics::reportRepeats();
    return status;
}
