#pragma once

#include "ScriptedServer.h"
#include "app/AppDelegate.h"
#include "app/DesktopDocument.h"
#include "views/WindowController.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

// Session windows of a whole application, each on a world document of its own that points at one
// scripted server, as a player opens them from files.
class SessionWindows : public testing::Test {
protected:
    // The window of a new world document named `name`, on the world "Castle".
    WindowController& openWindow(const QString& name = QStringLiteral("Castle"))
    {
        const QString path = folder.filePath(name + QStringLiteral(".world"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the world");
        file.write(QStringLiteral("<DOCUMENT TYPE=\"Quorlan World\" VERSION=\"2\"><WORLD "
                                  "URL=\"telnet://127.0.0.1:%1\" NAME=\"Castle\"/></DOCUMENT>")
                       .arg(server.port())
                       .toUtf8());
        file.close();
        if (!delegate.openFile(path))
            throw std::runtime_error("the world did not open");
        return delegate.documents().back()->window();
    }

    ScriptedServer server;
    QTemporaryDir folder;
    AppDelegate delegate;
};
