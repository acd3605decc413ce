#pragma once

#include <QCoreApplication>
#include <QTest>

#include <cstdio>
#include <cstdlib>

// A figure from a view that never answered would mean nothing: the benchmark gives up loudly
// instead, after ten minutes.
template <typename Condition>
void awaitOrQuit(Condition condition, const char* what)
{
    constexpr int patienceMs = 600000;
    if (!QTest::qWaitFor(condition, patienceMs)) {
        std::fprintf(stderr, "%s: gave up waiting for %s\n",
                     qUtf8Printable(QCoreApplication::applicationName()), what);
        std::exit(1);
    }
}
