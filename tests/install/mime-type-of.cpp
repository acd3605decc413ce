// Prints the MIME type the desktop's shared MIME database gives each file named, one a line, as
// a file manager deciding what opens it would. The database is whichever XDG_DATA_DIRS and
// XDG_DATA_HOME point at, so a test can ask an installed prefix alone.
#include <QCoreApplication>
#include <QMimeDatabase>
#include <QStringList>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList files = QCoreApplication::arguments().mid(1);
    if (files.isEmpty()) {
        std::fputs("usage: mime-type-of FILE...\n", stderr);
        return 2;
    }
    const QMimeDatabase database;
    for (const QString& file : files)
        std::printf("%s\n", qUtf8Printable(database.mimeTypeForFile(file).name()));
    return 0;
}
