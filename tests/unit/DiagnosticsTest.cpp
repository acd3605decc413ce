#include "model/Diagnostics.h"
#include "QtPrinters.h"
#include "model/ConsoleWriter.h"
#include "model/QtMessageConsole.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

using namespace std::chrono_literals;

// Fills the pipe whose write end is `fd` until it takes no more, and leaves the end blocking.
void fillPipe(int fd)
{
    const int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    const char block[4096] = {};
    while (write(fd, block, sizeof block) > 0) {
    }
    fcntl(fd, F_SETFL, flags);
}

// What is waiting in the pipe whose read end is `fd`, without waiting for more.
QByteArray readWaiting(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    QByteArray all;
    char block[4096];
    for (ssize_t got = read(fd, block, sizeof block); got > 0; got = read(fd, block, sizeof block))
        all.append(block, got);
    return all;
}

class Pipe {
public:
    Pipe() { EXPECT_EQ(pipe(m_ends), 0); }
    ~Pipe()
    {
        close(m_ends[0]);
        close(m_ends[1]);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int readEnd() const { return m_ends[0]; }
    int writeEnd() const { return m_ends[1]; }

private:
    int m_ends[2] = {-1, -1};
};

TEST(Diagnostics, SaysEachKindOnceAndReportsHowOftenItWasRepeated)
{
    Diagnostics::reportRepeats(); // what earlier tests said goes to their console, not this one
    Pipe console;
    const auto previous =
        Diagnostics::setConsole(std::make_shared<ConsoleWriter>(console.writeEnd()));
    Diagnostics::print(u"ignoring SGR code ", u"6");
    Diagnostics::print(u"Ansi2HtmlParse is skipping ", u"J");
    Diagnostics::print(u"ignoring SGR code ", u"66");
    Diagnostics::print(u"ignoring SGR code ", u"6");
    Diagnostics::print(u"skipping trigger attribute ", u"COLOUR");
    Diagnostics::reportRepeats();
    // A report starts afresh: the kind is said again, and nothing repeated is reported.
    Diagnostics::print(u"ignoring SGR code ", u"7");
    Diagnostics::reportRepeats();
    Diagnostics::setConsole(previous);

    EXPECT_EQ(QString::fromUtf8(readWaiting(console.readEnd())),
              QString::fromUtf8("ignoring SGR code 6\n"
                                "Ansi2HtmlParse is skipping J\n"
                                "skipping trigger attribute COLOUR\n"
                                "ignoring SGR code … (repeated 2 times)\n"
                                "ignoring SGR code 7\n"));
}

TEST(Diagnostics, AHandlerGetsEveryLine)
{
    QStringList lines;
    const auto previous =
        Diagnostics::setHandler([&lines](const QString& line) { lines.append(line); });
    Diagnostics::print(u"ignoring SGR code ", u"6");
    Diagnostics::print(u"ignoring SGR code ", u"6");
    Diagnostics::setHandler(previous);
    EXPECT_EQ(lines, (QStringList{"ignoring SGR code 6", "ignoring SGR code 6"}));
}

// Runs `flood` in a child process whose `consoleFd` is a full pipe that nobody reads: the child
// must come to its end, where a write that waits for the reader would hold it until the alarm.
void expectFinishesBesideAFullPipe(int consoleFd, const std::function<void()>& flood)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            alarm(20);
            int ends[2];
            if (pipe(ends) != 0)
                std::_Exit(2);
            fillPipe(ends[1]);
            dup2(ends[1], consoleFd);
            flood();
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// A hostile server floods the converter with sequences it skips; standard output is a pipe that
// nobody reads. The notes must neither stop the program nor grow with the flood.
TEST(DiagnosticsDeathTest, NeverWaitsForAStandardOutputNobodyReads)
{
    expectFinishesBesideAFullPipe(STDOUT_FILENO, [] {
        for (int i = 0; i < 100000; ++i)
            Diagnostics::print(u"ignoring SGR code ", QString::number(i));
        Diagnostics::reportRepeats();
    });
}

// The components' log and Qt's own warnings, from a session's thread too, go to standard error.
TEST(DiagnosticsDeathTest, QtMessagesNeverWaitForAStandardErrorNobodyReads)
{
    expectFinishesBesideAFullPipe(STDERR_FILENO, [] {
        QtMessageConsole::install();
        for (int i = 0; i < 100000; ++i)
            qWarning("telnet subnegotiation %d", i);
    });
}

TEST(ConsoleWriter, DropsAndCountsWhatDoesNotFitWhileTheReaderIsAway)
{
    Pipe console;
    fillPipe(console.writeEnd());
    ConsoleWriter writer(console.writeEnd(), 100);
    EXPECT_TRUE(writer.write(QByteArray(60, 'a')));
    EXPECT_FALSE(writer.write(QByteArray(60, 'b')));
    EXPECT_TRUE(writer.write(QByteArray(40, 'c')));
    EXPECT_EQ(writer.droppedCount(), 1);
    EXPECT_FALSE(writer.waitUntilWritten(10ms));

    // The reader comes back and gets what was kept, in order.
    QByteArray got;
    for (int round = 0; round < 500 && !got.endsWith('c'); ++round) {
        got += readWaiting(console.readEnd());
        writer.waitUntilWritten(10ms);
    }
    EXPECT_TRUE(got.endsWith(QByteArray(60, 'a') + QByteArray(40, 'c')));
    EXPECT_TRUE(writer.waitUntilWritten(1s));
}

} // namespace
