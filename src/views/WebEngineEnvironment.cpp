#include "views/WebEngineEnvironment.h"

#include <QCoreApplication>

#include <cstdio>

#include <unistd.h>

void WebEngineEnvironment::prepare()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The page's accessibility tree is built only while assistive technology is listening, so a
    // desktop without a screen reader pays nothing for this.
    if (!qEnvironmentVariableIsSet(accessibilityVariable))
        qputenv(accessibilityVariable, "1");
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX")) {
        std::fputs("quorlan: running as root, so the web view runs without its sandbox\n", stderr);
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
}
