#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// No display: these tests make no widget. Settings (the recent documents) go to a folder of
// their own, never the user's.
int main(int argc, char* argv[])
{
    testing::InitGoogleTest(&argc, argv);
    QTemporaryDir configHome;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome.path()));
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("QuorlanTests"));
    QCoreApplication::setApplicationName(QStringLiteral("quorlan_app_tests"));
    QStandardPaths::setTestModeEnabled(true);
    return RUN_ALL_TESTS();
}
