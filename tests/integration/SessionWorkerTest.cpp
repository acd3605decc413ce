#include "worldDocument/connection/SessionWorker.h"
#include "QtPrinters.h"
#include "QtTestApplication.h"
#include "ScriptedServer.h"

#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int patienceMs = ScriptedServer::patienceMs;

// The worker on the test's own thread, with a main thread that answers its reports only when the
// test says so: the main thread can be made to fall behind.
class SessionWorkerTest : public ::testing::Test {
protected:
    SessionWorkerTest()
    {
        ConnectionSettings settings;
        settings.host = QStringLiteral("127.0.0.1");
        settings.port = server.port();
        worker.open(1, settings, Logger());
        EXPECT_TRUE(server.waitForConnections(1));
    }

    ~SessionWorkerTest() override { worker.close(); }

    QString shownText() const
    {
        QString all;
        for (const std::vector<SessionEvent>& report : reports) {
            for (const SessionEvent& event : report) {
                if (const auto* print = std::get_if<PrintText>(&event))
                    all += print->text;
            }
        }
        return all;
    }

    void catchUp()
    {
        while (answered < reports.size()) {
            ++answered;
            worker.eventsDelivered();
        }
    }

    QCoreApplication& application = qtTestApplication();
    ScriptedServer server;
    std::vector<std::vector<SessionEvent>> reports;
    std::size_t answered = 0;
    SessionWorker::Shared shared;
    SessionWorker worker{
        {[this](int, std::vector<SessionEvent> events) { reports.push_back(std::move(events)); },
         [](int, const SessionWorker::Ending&) {}, [] {}},
        shared};
};

// A prompt held while the main thread is behind is shown once it has caught up, even when no
// more text comes.
TEST_F(SessionWorkerTest, APromptHeldWhileTheMainThreadIsBehindIsShownOnceItCatchesUp)
{
    for (int line = 0; line < SessionWorker::maxEventsInFlight - 1; ++line) {
        server.send("line " + QByteArray::number(line) + "\r\n");
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return reports.size() == std::size_t(line) + 1; }, patienceMs));
    }
    server.send("prompt> ");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return reports.size() == std::size_t{SessionWorker::maxEventsInFlight}; },
        patienceMs));
    // The wait for the prompt's end runs out while the main thread is behind.
    QTest::qWait(3 * SessionWorker::holdTime.count());
    EXPECT_FALSE(shownText().contains(QStringLiteral("prompt> ")));

    catchUp();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownText().endsWith(QStringLiteral("prompt> ")); },
                                patienceMs));
}

// What is sent before the connection is up (a log-on command, a macro pressed at once) waits for
// it, and goes first, in order.
TEST(SessionWorkerConnecting, WhatIsSentBeforeTheConnectionIsUpReachesTheServer)
{
    qtTestApplication();
    ScriptedServer server;
    SessionWorker::Shared shared;
    SessionWorker worker{
        {[](int, std::vector<SessionEvent>) {}, [](int, const SessionWorker::Ending&) {}, [] {}},
        shared};
    ConnectionSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = server.port();
    worker.open(1, settings, Logger());
    worker.sendBytes("early one\r\n");
    worker.sendBytes("early two\r\n");
    ASSERT_TRUE(server.waitForConnections(1));
    worker.sendBytes("later\r\n");

    EXPECT_TRUE(server.waitForReceived("early one\r\nearly two\r\nlater\r\n"))
        << server.received().toStdString();
    worker.close();
}

} // namespace
