#include "app/AppDelegate.h"
#include "app/CrashReporter.h"
#include "app/SingleInstance.h"
#include "views/WebEngineEnvironment.h"

#include <QApplication>
#include <QFileInfo>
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

} // namespace

// quorlan [FILE...]: opens each world document in a session window of its own, which connects at
// once; without files, asks which to open. When Quorlan is already running, it opens them there.
int main(int argc, char* argv[])
{
    const QString crashFolder = CrashReporter::defaultFolder();
    CrashReporter::install(crashFolder, QStringLiteral(QUORLAN_VERSION));

    WebEngineEnvironment::prepare();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorlan"));
    QApplication::setOrganizationName(QStringLiteral("Quorlan"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quorlan"));
    QApplication::setApplicationVersion(QStringLiteral(QUORLAN_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("quorlan"));

    const QStringList files = absolutePaths(QApplication::arguments().mid(1));
    SingleInstance instance(SingleInstance::defaultSocketPath());
    if (instance.handOff(files))
        return 0;
    instance.listen();

    AppDelegate delegate;
    QObject::connect(&instance, &SingleInstance::filesReceived, &delegate,
                     [&delegate](const QStringList& received) {
                         if (received.isEmpty())
                             delegate.showOpenDialog();
                         else
                             delegate.openFiles(received);
                     });
    if (const std::optional<QString> report = CrashReporter::takeUntoldReport(crashFolder))
        tellAboutLastCrash(*report);
    if (files.isEmpty())
        delegate.showOpenDialog();
    else
        delegate.openFiles(files);
    if (QApplication::topLevelWindows().isEmpty())
        return files.isEmpty() ? 0 : 1;
    return QApplication::exec();
}
