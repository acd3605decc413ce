#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

// Until `window` has the keyboard. QTest's own wait also takes a window whose transient parent is
// the active one, so a wizard counts as active while its picker still has the keys.
inline bool waitUntilActive(QWidget& window, int patienceMs)
{
    return QTest::qWaitFor([&] { return QApplication::activeWindow() == window.window(); },
                           patienceMs);
}
