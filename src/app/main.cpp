#include "app/AppDelegate.h"
#include "views/WebEngineEnvironment.h"

#include <QApplication>
#include <QTimer>

// quorlan [FILE...]: opens each world document in a session window of its own, which connects at
// once; without files, asks which to open.
int main(int argc, char* argv[])
{
    WebEngineEnvironment::prepare();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorlan"));
    QApplication::setOrganizationName(QStringLiteral("Quorlan"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quorlan"));
    QApplication::setDesktopFileName(QStringLiteral("quorlan"));

    AppDelegate delegate;
    const QStringList files = QApplication::arguments().mid(1);
    if (files.isEmpty())
        delegate.showOpenDialog();
    else
        delegate.openFiles(files);
    if (QApplication::topLevelWindows().isEmpty())
        return files.isEmpty() ? 0 : 1;
    return QApplication::exec();
}
