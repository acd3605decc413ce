#include "views/WebEngineEnvironment.h"

#include <QCoreApplication>

#include <cstdio>

#include <unistd.h>

void WebEngineEnvironment::prepare()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        std::fputs("quorlan: running as root, so the web view runs without its sandbox\n", stderr);
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
}
