/*
 * Opens a missing world file and a good one in a single openFiles call against a ScriptedServer.
 * It checks that the returned count, the document list, the window title and the connection
 * reflect only the good file, and that a visible message box names the missing one.
 */
#include "app/AppDelegate.h"
#include "ScriptedServer.h"
#include "app/DesktopDocument.h"
#include "views/WindowController.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

TEST(AppDelegate, AFileThatDoesNotOpenIsNamedAndTheOthersStillOpen)
{
    ScriptedServer server;
    QTemporaryDir folder;
    const QString good = folder.filePath(QStringLiteral("Castle.world"));
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The world's URL points at the scripted server's port, so opening it makes a local
    // connection.
    file.write(QStringLiteral("<DOCUMENT TYPE=\"Quorlan World\" VERSION=\"2\"><WORLD "
                              "URL=\"telnet://127.0.0.1:%1\" NAME=\"Castle\"/></DOCUMENT>")
                   .arg(server.port())
                   .toUtf8());
    file.close();
    const QString missing = folder.filePath(QStringLiteral("Missing.world"));

    AppDelegate delegate;
    // The missing file is first in the list, so a good result shows that openFiles goes past a
    // failure. 1 is the number of files that opened.
    EXPECT_EQ(delegate.openFiles({missing, good}), 1);
    ASSERT_EQ(delegate.documents().size(), 1u);
    EXPECT_EQ(delegate.documents().front()->window().windowTitle(), QStringLiteral("Castle[*]"));
    EXPECT_FALSE(delegate.documents().front()->window().isWindowModified());
    EXPECT_TRUE(server.waitForConnections(1));

    const QWidgetList windows = QApplication::topLevelWidgets();
    const bool named = std::any_of(windows.begin(), windows.end(), [](QWidget* window) {
        auto* box = qobject_cast<QMessageBox*>(window);
        return box && box->isVisible() && box->text().contains(QStringLiteral("Missing.world"));
    });
    EXPECT_TRUE(named);
    // Closes every message box so none is left open for the tests that follow.
    for (QWidget* window : windows)
        if (auto* box = qobject_cast<QMessageBox*>(window))
            box->close();
}

} // namespace
