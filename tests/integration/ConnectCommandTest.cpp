#include "QtPrinters.h"
#include "ScriptedServer.h"
#include "TestFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

namespace {

// Generous limits so a busy machine never fails the test; they only stop a hang.
constexpr int patienceMs = 30000;
constexpr int pollMs = 50;

const QByteArray logonCommand = "connect guest";

quint16 freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// Without `url` the world has no host.
QByteArray worldDocument(const QByteArray& url, const QByteArray& flags = "ansi")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<DOCUMENT TYPE=\"Quorlan World\" VERSION=\"2\">\n"
           "    <WORLD " +
           (url.isEmpty() ? QByteArray() : "URL=\"" + url + "\" ") +
           "NAME=\"Test World\" FLAGS=\"" + flags + "\">\n        <LOGONCMD>" + logonCommand +
           "</LOGONCMD>\n    </WORLD>\n</DOCUMENT>\n";
}

QByteArray worldAt(quint16 port)
{
    return worldDocument("telnet://127.0.0.1:" + QByteArray::number(port));
}

// Universal preferences with one input trigger that keeps "secret plan" from the server and
// says something else in its place.
const QByteArray swallowingPreferences =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<PREFERENCES VERSION=\"200\" FLAGS=\"startupPicker\">\n"
    "    <TRIGGERS>\n"
    "        <TRIGGER NAME=\"secret plan\" TYPE=\"input\" FLAGS=\"matchWholeLine\" "
    "AUDIO=\"silent\">\n"
    "            <REPLY>say nothing to see here</REPLY>\n"
    "        </TRIGGER>\n"
    "    </TRIGGERS>\n"
    "</PREFERENCES>\n";

// quorlan-cli as a child process with its own configuration folder, stopped when the test ends.
class CliProcess {
public:
    CliProcess(const QStringList& arguments, const QString& configHome)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome);
        environment.remove(QStringLiteral("QT_LOGGING_RULES"));
        m_process.setProcessEnvironment(environment);
        m_process.start(QStringLiteral(QUORLAN_CLI_PATH), arguments);
        m_process.waitForStarted(patienceMs);
    }

    ~CliProcess()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(patienceMs);
    }

    CliProcess(const CliProcess&) = delete;
    CliProcess& operator=(const CliProcess&) = delete;

    void type(const QByteArray& bytes)
    {
        m_process.write(bytes);
        m_process.waitForBytesWritten(patienceMs);
    }

    void endInput() { m_process.closeWriteChannel(); }

    // Writes what the child takes of `bytes` until it takes no more for a while; returns how
    // many bytes it left.
    qint64 typeWithoutWaiting(const QByteArray& bytes)
    {
        m_process.write(bytes);
        qint64 left = m_process.bytesToWrite();
        const QDeadlineTimer deadline(patienceMs);
        while (left > 0 && !deadline.hasExpired()) {
            m_process.waitForBytesWritten(1000);
            const qint64 now = m_process.bytesToWrite();
            if (now == left)
                break;
            left = now;
        }
        return left;
    }

    void sendSignal(int signalNumber)
    {
        ::kill(static_cast<pid_t>(m_process.processId()), signalNumber);
    }

    bool waitForOutput(const QByteArray& needle) { return waitFor(&Streams::out, needle); }
    bool waitForError(const QByteArray& needle) { return waitFor(&Streams::err, needle); }

    // The exit code once the process ended by itself; nothing when it did not.
    std::optional<int> waitForExit()
    {
        if (!m_process.waitForFinished(patienceMs) ||
            m_process.exitStatus() != QProcess::NormalExit)
            return std::nullopt;
        collect();
        return m_process.exitCode();
    }

    const QByteArray& out() { return collect().out; }
    const QByteArray& err() { return collect().err; }

private:
    struct Streams {
        QByteArray out;
        QByteArray err;
    };

    // Waiting reads both pipes, whichever the test looks at.
    bool waitFor(QByteArray Streams::*stream, const QByteArray& needle)
    {
        const QDeadlineTimer deadline(patienceMs);
        while (!(collect().*stream).contains(needle) && !deadline.hasExpired() &&
               m_process.state() != QProcess::NotRunning)
            m_process.waitForReadyRead(pollMs);
        return (collect().*stream).contains(needle);
    }

    const Streams& collect()
    {
        m_streams.out += m_process.readAllStandardOutput();
        m_streams.err += m_process.readAllStandardError();
        return m_streams;
    }

    QProcess m_process;
    Streams m_streams;
};

// A temporary folder for the world document, the preferences and the configuration folder.
class Workspace {
public:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_folder.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(writeTestFile(path, bytes)) << path.toStdString();
        return path;
    }

    // An empty configuration folder, unless a test puts preferences in it.
    QString configHome() const { return m_folder.filePath(QStringLiteral("config")); }

private:
    QTemporaryDir m_folder;
};

TEST(ConnectCommand, PrintsPlainTextSendsTypedLinesAndEndsWhenTheServerCloses)
{
    Workspace workspace;
    ScriptedServer server;
    const QString world = workspace.write(QStringLiteral("test.world"), worldAt(server.port()));
    CliProcess cli({QStringLiteral("connect"), world}, workspace.configHome());
    ASSERT_TRUE(server.waitForConnections(1));

    // The log-on command follows the server's first text.
    server.send("\x1b[1;31mWelcome\x1b[0m to the \x1b[32mtest\x1b[0m\r\nSecond line\n");
    ASSERT_TRUE(server.waitForReceived(logonCommand + "\n")) << server.received().toStdString();
    ASSERT_TRUE(cli.waitForOutput("Second line\n")) << cli.err().toStdString();

    // A control sequence cut in two by the network is still a control sequence.
    server.send("Sky: \x1b[3");
    ASSERT_TRUE(cli.waitForOutput("Sky: ")) << cli.err().toStdString();
    server.send("4mblue\x1b[0m\r\n");
    ASSERT_TRUE(cli.waitForOutput("blue\r\n")) << cli.err().toStdString();

    // A UTF-8 character split between two writes arrives whole.
    cli.type("say caf\xc3");
    cli.type("\xa9\n");
    ASSERT_TRUE(server.waitForReceived("say caf\xc3\xa9\n")) << server.received().toStdString();
    cli.type("north\r\n");
    ASSERT_TRUE(server.waitForReceived("north\n")) << server.received().toStdString();
    cli.type("\n");
    ASSERT_TRUE(server.waitForReceived("north\n\r")) << server.received().toStdString();
    cli.type("##dump\nlook\n");
    ASSERT_TRUE(server.waitForReceived("look\n")) << server.received().toStdString();
    EXPECT_EQ(server.received(), logonCommand + "\nsay caf\xc3\xa9\nnorth\n\rlook\n");
    EXPECT_TRUE(cli.waitForError("no output window")) << cli.err().toStdString();

    // The end of standard input does not end the session.
    cli.endInput();
    server.send("Goodbye!\r\n");
    ASSERT_TRUE(cli.waitForOutput("Goodbye!\r\n")) << cli.err().toStdString();
    server.closeClient();

    EXPECT_EQ(cli.waitForExit(), 0) << cli.err().toStdString();
    EXPECT_EQ(cli.out(), "Welcome to the test\r\nSecond line\nSky: blue\r\nGoodbye!\r\n");
}

// With --html each chunk is printed as the fragment the output document would receive: colours as
// spans, "<" and ">" escaped for a world that does not allow HTML, quotes and backslashes as sent.
TEST(ConnectCommand, PrintsEachChunksHtmlFragmentOnALine)
{
    Workspace workspace;
    ScriptedServer server;
    const QString world = workspace.write(QStringLiteral("test.world"), worldAt(server.port()));
    CliProcess cli({QStringLiteral("connect"), world, QStringLiteral("--html")},
                   workspace.configHome());
    ASSERT_TRUE(server.waitForConnections(1));

    server.send("\x1b[1;31mWelcome\x1b[0m <guest> \"quoted\" \\o/\r\n");
    ASSERT_TRUE(cli.waitForOutput("<br>\n")) << cli.err().toStdString();
    // An unfinished line is shown as a fragment of its own once it has waited for its rest; a
    // control sequence cut off at its end waits for its own rest and colours the next.
    server.send("Sky: \x1b[3");
    ASSERT_TRUE(cli.waitForOutput("Sky: \n")) << cli.err().toStdString();
    server.send("4mblue\x1b[0m\r\n");
    ASSERT_TRUE(cli.waitForOutput("</span><br>\n")) << cli.err().toStdString();
    ASSERT_TRUE(server.waitForReceived(logonCommand + "\n")) << server.received().toStdString();
    server.closeClient();

    EXPECT_EQ(cli.waitForExit(), 0) << cli.err().toStdString();
    EXPECT_EQ(cli.out(),
              "<span class='bold red '>Welcome</span> &lt;guest&gt; \"quoted\" \\o/<br>\n"
              "Sky: \n"
              "<span class='blue '>blue</span><br>\n");
}

// A hostile server: a flood of sequences the converter skips, a sequence never finished before a
// line end, an entity in the text of a world without HTML and a colour in the colon form. Each
// kind of note is said once on standard error, with its repeats counted when the run ends.
TEST(ConnectCommand, ShowsHostileServerTextAsSentAndSaysEachNoteOnce)
{
    Workspace workspace;
    ScriptedServer server;
    const QString world = workspace.write(QStringLiteral("test.world"), worldAt(server.port()));
    CliProcess cli({QStringLiteral("connect"), world, QStringLiteral("--html")},
                   workspace.configHome());
    ASSERT_TRUE(server.waitForConnections(1));

    server.send(QByteArray("\x1b[6m").repeated(2000) + "flood\r\n");
    ASSERT_TRUE(cli.waitForOutput("flood<br>\n")) << cli.err().toStdString();
    server.send("foo\x1b[\r\nbar>\r\nTom &amp; Jerry\r\n\x1b[38:2::255:128:0mX\x1b[0m\r\n");
    ASSERT_TRUE(cli.waitForOutput("</span><br>\n")) << cli.err().toStdString();
    ASSERT_TRUE(server.waitForReceived(logonCommand + "\n")) << server.received().toStdString();
    server.closeClient();

    EXPECT_EQ(cli.waitForExit(), 0) << cli.err().toStdString();
    EXPECT_EQ(cli.out(), "flood<br>\n"
                         "foo<br>\n"
                         "bar&gt;<br>\n"
                         "Tom &amp;amp; Jerry<br>\n"
                         "<span class='' style='color:#ff8000;'>X</span><br>\n");
    const QString errors = QString::fromUtf8(cli.err());
    EXPECT_TRUE(errors.startsWith(QStringLiteral("ignoring SGR code 6\n"))) << errors.toStdString();
    EXPECT_EQ(errors.count(QStringLiteral("ignoring SGR code")), 2) << errors.toStdString();
    const QRegularExpression repeats(
        QStringLiteral("\nignoring SGR code … \\(repeated (\\d+) times\\)\n$"));
    const QRegularExpressionMatch match = repeats.match(errors);
    ASSERT_TRUE(match.hasMatch()) << errors.toStdString();
    EXPECT_GE(match.captured(1).toInt(), 1999);
}

// A world with one output trigger that hides every line holding "the secret line".
QByteArray worldWithGagAt(quint16 port)
{
    QByteArray document = worldAt(port);
    document.replace("</WORLD>", "<TRIGGERS><TRIGGER NAME=\"the secret line\" TYPE=\"output\" "
                                 "FLAGS=\"matchWholeLine+gag\" AUDIO=\"silent\" /></TRIGGERS>\n"
                                 "    </WORLD>");
    return document;
}

// However the network cuts the server's text into reads, the client prints what one read would
// have given: every byte of a CR LF, no escape sequence as text, whole lines for the triggers,
// and U+FFFD for a character cut off by the end.
struct SplitText {
    const char* name;
    std::vector<std::pair<QByteArray, int>> reads; // each with the pause after it, in ms
    QByteArray printed;
    QByteArray printedAtTheEnd = {}; // the part of `printed` that only the end shows

    friend void PrintTo(const SplitText& value, std::ostream* out) { *out << value.name; }
};

class ConnectCommandSplitText : public testing::TestWithParam<SplitText> {};

TEST_P(ConnectCommandSplitText, PrintsTheTextAsIfItCameInOneRead)
{
    Workspace workspace;
    ScriptedServer server;
    const QString world =
        workspace.write(QStringLiteral("test.world"), worldWithGagAt(server.port()));
    CliProcess cli({QStringLiteral("connect"), world}, workspace.configHome());
    ASSERT_TRUE(server.waitForConnections(1));
    server.send("Welcome\r\n");
    ASSERT_TRUE(server.waitForReceived(logonCommand + "\n")) << server.received().toStdString();

    for (const auto& [bytes, pauseMs] : GetParam().reads) {
        server.send(bytes);
        QTest::qWait(pauseMs);
    }
    const QByteArray printed = GetParam().printed;
    EXPECT_TRUE(
        cli.waitForOutput("Welcome\r\n" + printed.chopped(GetParam().printedAtTheEnd.size())))
        << cli.out().toStdString();
    server.closeClient();

    EXPECT_EQ(cli.waitForExit(), 0) << cli.err().toStdString();
    EXPECT_EQ(cli.out(), "Welcome\r\n" + GetParam().printed);
    // Only notes: a control sequence that arrived whole is read, and its code may be unknown.
    EXPECT_FALSE(cli.err().contains("[QUORLAN]")) << cli.err().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Reads, ConnectCommandSplitText,
    testing::Values(
        // The LF long after its line was shown, and then within the wait for it.
        SplitText{"crLf", {{"one\r", 300}, {"\ntwo\r", 20}, {"\n", 0}}, "one\r\ntwo\r\n"},
        SplitText{"escape", {{"red: \x1b", 20}, {"[31mRED\x1b[0m\r\n", 0}}, "red: RED\r\n"},
        SplitText{
            "longControlSequence",
            {{"A\x1b[" + QByteArray(3000, '1'), 10}, {QByteArray(3000, '2'), 10}, {"mB\r\n", 0}},
            "AB\r\n"},
        // The world's trigger hides the line only when it sees it whole.
        SplitText{
            "lineForATrigger", {{"the secret ", 10}, {"line\r\nvisible\r\n", 0}}, "visible\r\n"},
        // A prompt, and a character cut off by the end.
        SplitText{"characterCutByTheEnd",
                  {{"caf\xc3\xa9> \xe2\x82", 0}},
                  "caf\xc3\xa9> \xef\xbf\xbd",
                  "\xef\xbf\xbd"}),
    [](const auto& info) { return std::string(info.param.name); });

// A reset is not an orderly end: the session's error with its reason, and a failed run.
TEST(ConnectCommand, AResetConnectionFails)
{
    Workspace workspace;
    ScriptedServer server;
    const QString world = workspace.write(QStringLiteral("test.world"), worldAt(server.port()));
    CliProcess cli({QStringLiteral("connect"), world}, workspace.configHome());
    ASSERT_TRUE(server.waitForConnections(1));
    server.send("Still here\r\n");
    ASSERT_TRUE(cli.waitForOutput("Still here\r\n")) << cli.err().toStdString();
    ASSERT_TRUE(server.waitForReceived(logonCommand + "\n")) << server.received().toStdString();

    server.resetClient();
    EXPECT_EQ(cli.waitForExit(), 1) << cli.err().toStdString();
    EXPECT_EQ(cli.out(), "Still here\r\n");
    EXPECT_EQ(cli.err(),
              "[QUORLAN] stream error occurred\n[QUORLAN] connection reset by the server\n");
}

// Standard input waits in its pipe while the server does not take what is sent to it.
TEST(ConnectCommand, StopsReadingInputWhileTheServerDoesNotRead)
{
    Workspace workspace;
    ScriptedServer server;
    const QString world = workspace.write(QStringLiteral("test.world"), worldAt(server.port()));
    CliProcess cli({QStringLiteral("connect"), world}, workspace.configHome());
    ASSERT_TRUE(server.waitForConnections(1));
    server.send("Hello\r\n");
    ASSERT_TRUE(server.waitForReceived(logonCommand + "\n")) << server.received().toStdString();
    server.stopReading();

    // 64 MB of commands; the kernel's buffers on the way take a few of them.
    const QByteArray line = QByteArray(1023, 'x') + '\n';
    QByteArray input;
    for (int i = 0; i < 64 * 1024; ++i)
        input += line;
    const qint64 left = cli.typeWithoutWaiting(input);
    EXPECT_GT(left, input.size() / 2) << "the client read on";
}

// A world that allows HTML gets the server's markup cleaned to the allowed markup before it is
// printed: no script, no event handler, no image, no link but http, https and mailto.
TEST(ConnectCommand, PrintsHostileServerHtmlCleaned)
{
    Workspace workspace;
    ScriptedServer server;
    const QString world = workspace.write(
        QStringLiteral("test.world"),
        worldDocument("telnet://127.0.0.1:" + QByteArray::number(server.port()), "ansi+html"));
    CliProcess cli({QStringLiteral("connect"), world, QStringLiteral("--html")},
                   workspace.configHome());
    ASSERT_TRUE(server.waitForConnections(1));

    server.send("\x1b[1;31m<b onclick=\"alert(1)\">Hi</b>\x1b[0m "
                "<img src=x onerror=alert(1)><script>alert(2)</script>"
                "<a href=\"javascript:alert(3)\">x</a> <a href=\"https://example.org/\">ok</a> "
                "<span style=\"background:url(//e/x)\" class=\"c\">s</span>\r\n");
    ASSERT_TRUE(cli.waitForOutput("<br>\n")) << cli.err().toStdString();
    server.closeClient();

    EXPECT_EQ(cli.waitForExit(), 0) << cli.err().toStdString();
    EXPECT_EQ(cli.out(), "<span class='bold red '><b>Hi</b></span> <a>x</a> "
                         "<a href='https://example.org/'>ok</a> <span class='c'>s</span><br>\n");
}

// The universal triggers come from --prefs, or else from Quorlan's own configuration folder
// (not one named after the headless client).
struct PreferencesSource {
    const char* name;
    bool onCommandLine;

    friend void PrintTo(const PreferencesSource& value, std::ostream* out) { *out << value.name; }
};

class ConnectCommandPreferences : public testing::TestWithParam<PreferencesSource> {};

TEST_P(ConnectCommandPreferences, UniversalInputTriggerStandsInForTheTypedCommand)
{
    Workspace workspace;
    ScriptedServer server;
    const QString world = workspace.write(QStringLiteral("test.world"), worldAt(server.port()));
    QStringList arguments{QStringLiteral("connect"), world};
    if (GetParam().onCommandLine) {
        arguments << QStringLiteral("--prefs")
                  << workspace.write(QStringLiteral("chosen prefs.xml"), swallowingPreferences);
    } else {
        workspace.write(QStringLiteral("config/quorlan/Quorlan2 Prefs"), swallowingPreferences);
    }
    CliProcess cli(arguments, workspace.configHome());
    ASSERT_TRUE(server.waitForConnections(1));
    server.send("Hello\r\n");
    ASSERT_TRUE(server.waitForReceived(logonCommand + "\n")) << server.received().toStdString();

    cli.type("secret plan\nlook\n");
    ASSERT_TRUE(server.waitForReceived("look\n")) << server.received().toStdString();
    EXPECT_EQ(server.received(), logonCommand + "\nsay nothing to see here\nlook\n");

    server.closeClient();
    EXPECT_EQ(cli.waitForExit(), 0) << cli.err().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sources, ConnectCommandPreferences,
                         testing::Values(PreferencesSource{"commandLine", true},
                                         PreferencesSource{"quorlanConfigFolder", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct UnreachableWorld {
    const char* name;
    QByteArray url;    // "PORT" stands for a port nobody listens on
    QByteArray errors; // all of standard error

    friend void PrintTo(const UnreachableWorld& value, std::ostream* out) { *out << value.name; }
};

class ConnectCommandUnreachable : public testing::TestWithParam<UnreachableWorld> {};

// Fault: a failed connection did not say why. The session's message is followed by the reason.
TEST_P(ConnectCommandUnreachable, FailsWithTheSessionsMessageAndTheReason)
{
    Workspace workspace;
    const QByteArray port = QByteArray::number(freePort());
    QByteArray url = GetParam().url;
    url.replace("PORT", port);
    QByteArray errors = GetParam().errors;
    errors.replace("PORT", port);
    const QString world = workspace.write(QStringLiteral("test.world"), worldDocument(url));
    CliProcess cli({QStringLiteral("connect"), world}, workspace.configHome());

    const std::optional<int> exitCode = cli.waitForExit();
    ASSERT_TRUE(exitCode.has_value()) << cli.err().toStdString();
    EXPECT_NE(*exitCode, 0);
    EXPECT_EQ(cli.err(), errors);
    EXPECT_TRUE(cli.out().isEmpty()) << cli.out().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, ConnectCommandUnreachable,
    testing::Values(
        UnreachableWorld{"connectionRefused", "telnet://127.0.0.1:PORT",
                         "[QUORLAN] stream error occurred\n"
                         "[QUORLAN] connection refused by 127.0.0.1:PORT\n"},
        // Names under .invalid never resolve; the session knows so without asking the network.
        UnreachableWorld{"hostNotFound", "telnet://no-such-host.invalid:PORT",
                         "[QUORLAN] stream error occurred\n"
                         "[QUORLAN] host not found: no-such-host.invalid\n"},
        UnreachableWorld{"noHost", "",
                         "[QUORLAN] Failed Getting Streams\n"
                         "[QUORLAN] no host: this world has no server address\n"},
        UnreachableWorld{"portOutOfRange", "telnet://127.0.0.1:70000",
                         "[QUORLAN] Failed Getting Streams\n"
                         "[QUORLAN] port out of range: 70000 is not between 1 and 65535\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedArguments {
    const char* name;
    bool worldExists;
    std::optional<QByteArray> preferences; // written to the --prefs file when present
    bool passPreferences;

    friend void PrintTo(const RefusedArguments& value, std::ostream* out) { *out << value.name; }
};

class ConnectCommandRefusal : public testing::TestWithParam<RefusedArguments> {};

TEST_P(ConnectCommandRefusal, FailsWithOneLineBeforeConnecting)
{
    Workspace workspace;
    ScriptedServer server;
    const QString world =
        GetParam().worldExists
            ? workspace.write(QStringLiteral("test.world"), worldAt(server.port()))
            : workspace.configHome() + QStringLiteral("/missing.world");
    QStringList arguments{QStringLiteral("connect"), world};
    if (GetParam().passPreferences) {
        const QString prefs =
            GetParam().preferences
                ? workspace.write(QStringLiteral("prefs.xml"), *GetParam().preferences)
                : workspace.configHome() + QStringLiteral("/missing.xml");
        arguments << QStringLiteral("--prefs") << prefs;
    }
    CliProcess cli(arguments, workspace.configHome());

    const std::optional<int> exitCode = cli.waitForExit();
    ASSERT_TRUE(exitCode.has_value()) << cli.err().toStdString();
    EXPECT_NE(*exitCode, 0);
    EXPECT_TRUE(cli.err().startsWith("quorlan-cli: ")) << cli.err().toStdString();
    EXPECT_EQ(cli.err().count('\n'), 1) << cli.err().toStdString();
    QCoreApplication::processEvents();
    EXPECT_EQ(server.connectionCount(), 0) << "no connection is made";
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ConnectCommandRefusal,
    testing::Values(RefusedArguments{"missingWorld", false, std::nullopt, false},
                    RefusedArguments{"missingPreferences", true, std::nullopt, true},
                    RefusedArguments{"preferencesThatAreAWorld", true, worldAt(1), true}),
    [](const auto& info) { return std::string(info.param.name); });

struct TerminationSignal {
    const char* name;
    int signalNumber;
    int exitCode;

    friend void PrintTo(const TerminationSignal& value, std::ostream* out) { *out << value.name; }
};

class ConnectCommandSignal : public testing::TestWithParam<TerminationSignal> {};

TEST_P(ConnectCommandSignal, ClosesTheSessionAndExitsWithTheSignalsStatus)
{
    Workspace workspace;
    ScriptedServer server;
    const QString world = workspace.write(QStringLiteral("test.world"), worldAt(server.port()));
    CliProcess cli({QStringLiteral("connect"), world}, workspace.configHome());
    ASSERT_TRUE(server.waitForConnections(1));
    server.send("Still here\r\n");
    ASSERT_TRUE(cli.waitForOutput("Still here\r\n")) << cli.err().toStdString();

    cli.sendSignal(GetParam().signalNumber);
    EXPECT_EQ(cli.waitForExit(), GetParam().exitCode) << cli.err().toStdString();
    EXPECT_EQ(cli.out(), "Still here\r\n");
}

// Ctrl-C takes effect between lines and between triggers, not after all the queued work.
TEST(ConnectCommand, AnInterruptDoesNotWaitForBusyTriggers)
{
    Workspace workspace;
    ScriptedServer server;
    QByteArray triggers;
    for (int i = 0; i < 20; ++i)
        triggers += "<TRIGGER NAME=\"(a+)+$\" TYPE=\"output\" FLAGS=\"matchExactly+useRegex\" "
                    "AUDIO=\"silent\" />";
    QByteArray document = worldAt(server.port());
    document.replace("</WORLD>", "<TRIGGERS>" + triggers + "</TRIGGERS></WORLD>");
    const QString world = workspace.write(QStringLiteral("test.world"), document);
    CliProcess cli({QStringLiteral("connect"), world}, workspace.configHome());
    ASSERT_TRUE(server.waitForConnections(1));
    QByteArray lines;
    for (int i = 0; i < 20; ++i)
        lines += QByteArray(40, 'a') + "b\r\n";
    server.send(lines);
    QTest::qWait(300);

    QElapsedTimer interrupted;
    interrupted.start();
    cli.sendSignal(SIGINT);
    EXPECT_EQ(cli.waitForExit(), 130) << cli.err().toStdString();
    EXPECT_LT(interrupted.elapsed(), 3000);
}

INSTANTIATE_TEST_SUITE_P(Signals, ConnectCommandSignal,
                         testing::Values(TerminationSignal{"interrupt", SIGINT, 130},
                                         TerminationSignal{"terminate", SIGTERM, 143}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
