#include "views/AccessibleInterfaceFactory.h"
#include "views/WebEngineEnvironment.h"

#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

// One application object for every test, made before any widget.
int main(int argc, char* argv[])
{
    testing::InitGoogleTest(&argc, argv);
    WebEngineEnvironment::prepare();
    QApplication application(argc, argv);
    // As the application does, before any window asks for its accessible interface.
    AccessibleInterfaceFactory::install();
    // Window frames and dividers saved by the tests stay out of the user's settings.
    QStandardPaths::setTestModeEnabled(true);
    // A bare application: tests open the windows they look at themselves.
    qputenv("QUORLAN_TEST_HARNESS", "1");
    return RUN_ALL_TESTS();
}
