#include "views/WebEngineEnvironment.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    WebEngineEnvironment::prepare();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorlan"));
    return 0;
}
