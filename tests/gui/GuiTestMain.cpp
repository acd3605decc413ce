#include "views/WebEngineEnvironment.h"

#include <QApplication>

#include <gtest/gtest.h>

// One application object for every test, made before any widget.
int main(int argc, char* argv[])
{
    testing::InitGoogleTest(&argc, argv);
    WebEngineEnvironment::prepare();
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
