#pragma once

#include <QCoreApplication>

// Tests that need Qt's event loop (sockets, queued calls between threads) share one application
// object, made on first use on the main thread, unless the test program made its own (the GUI
// tests make a QApplication).
inline QCoreApplication& qtTestApplication()
{
    if (QCoreApplication* const existing = QCoreApplication::instance())
        return *existing;
    static int argc = 1;
    static char name[] = "quorlan_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    return application;
}

// What the event loop does between two user gestures: it runs the calls queued meanwhile (an undo
// manager's end of the turn among them).
inline void endEventLoopTurn()
{
    qtTestApplication();
    QCoreApplication::sendPostedEvents();
}
