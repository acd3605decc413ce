/*
 * Drives OutputViewController and its web view end to end. Each test shows a pane and waits for
 * documentLoaded. It then feeds chunks through OutputPipeline or direct controller calls and reads
 * the document back with JavaScript. Evaluating through the controller waits for every edit queued
 * before it, while evaluating on the page reads the document as it is now. Other helpers walk the
 * accessibility tree, kill the renderer process and count TCP connections to show that no remote
 * load happened. The tests cover line splitting and continuation, the line cap, clearing, dumping,
 * renderer restart, scroll following, order independence, the content policy, markup cleaning and
 * refused navigation.
 */
#include "views/OutputView.h"
#include "QtPrinters.h"
#include "model/World.h"
#include "output/OutputPipeline.h"
#include "views/OutputPage.h"
#include "views/OutputViewController.h"
#include "views/WebEngineEnvironment.h"

#include <QAccessible>
#include <QAccessibleTextInterface>
#include <QDesktopServices>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>

#include <gtest/gtest.h>

#include <optional>

#include <signal.h>

namespace {

using LineEnd = OutputScripts::LineEnd;

// Longer than a plain wait, since web engine startup and a renderer restart are slow.
constexpr int patienceMs = 60000;

// Goes straight to the page, so edits still queued in the controller may not be in the document
// yet. The result comes back through the callback, so the event loop is spun until it arrives; on
// timeout an invalid QVariant is returned.
QVariant evaluate(OutputView& view, const QString& expression)
{
    std::optional<QVariant> value;
    view.page()->runJavaScript(expression, QWebEngineScript::ApplicationWorld,
                               [&](const QVariant& result) { value = result; });
    if (!QTest::qWaitFor([&] { return value.has_value(); }, patienceMs))
        return {};
    return value.value_or(QVariant());
}

// Evaluated once every edit given to the controller before it is in the document.
QVariant evaluate(OutputViewController& controller, const QString& expression)
{
    std::optional<QVariant> value;
    // Same waiting and timeout handling as the page variant, but ordered after the controller's
    // pending edits.
    controller.evaluate(expression, [&](const QVariant& result) { value = result; });
    if (!QTest::qWaitFor([&] { return value.has_value(); }, patienceMs))
        return {};
    return value.value_or(QVariant());
}

// The text of each line's `pre`, oldest first.
QStringList lineTexts(OutputViewController& controller)
{
    // Only the pre of a div carrying both reset and bg-reset classes inside #output-lines counts
    // as a line here.
    return evaluate(controller, QStringLiteral("Array.from(document.querySelectorAll("
                                               "'#output-lines div.reset.bg-reset > pre'),"
                                               " p => p.textContent)"))
        .toStringList();
}

QString linesHtml(OutputViewController& controller)
{
    return evaluate(controller, QStringLiteral("document.getElementById('output-lines').innerHTML"))
        .toString();
}

// What a screen reader walking the accessibility tree below `node` finds: the names of the web
// documents, and every name and text.
struct AccessibleTree {
    QStringList documentNames;
    QStringList texts;
};

// The depth cap stops the recursion on a very deep or looping tree. Every node's name goes into
// texts, and document nodes also put their name into documentNames.
void walkAccessibleTree(QAccessibleInterface* node, AccessibleTree& tree, int depth = 0)
{
    if (!node || !node->isValid() || depth > 40)
        return;
    if (node->role() == QAccessible::WebDocument || node->role() == QAccessible::Document)
        tree.documentNames << node->text(QAccessible::Name);
    tree.texts << node->text(QAccessible::Name);
    // Text from the text interface is added too, so a line is found whether it appears as a node's
    // name or as its text.
    if (QAccessibleTextInterface* text = node->textInterface())
        tree.texts << text->text(0, text->characterCount());
    for (int index = 0; index < node->childCount(); ++index)
        walkAccessibleTree(node->child(index), tree, depth + 1);
}

// A pane on screen (frames are only drawn for a shown view) with its loaded document, and every
// line the view would write to standard output.
class OutputPane : public testing::Test {
protected:
    // The line writer is set before the load is awaited, so messages written during loading land
    // in written too. A failed ASSERT here skips the test body.
    void SetUp() override
    {
        controller.resize(640, 480);
        controller.show();
        controller.outputView().setLineWriter([this](const QString& line) { written << line; });
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return controller.outputView().documentLoaded(); }, patienceMs));
    }

    OutputViewController controller;
    QStringList written;
};

// A script given before the load is neither lost nor run twice: exactly one p exists afterwards.
TEST(OutputView, RunsScriptsGivenBeforeTheDocumentLoaded)
{
    OutputViewController controller;
    controller.show();
    controller.runScript(QStringLiteral("document.body.appendChild(document.createElement('p'));"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return controller.outputView().documentLoaded(); }, patienceMs));
    EXPECT_EQ(evaluate(controller.outputView(),
                       QStringLiteral("document.body.getElementsByTagName('p').length"))
                  .toInt(),
              1);
}

TEST_F(OutputPane, ShowsLinesAsGivenAndAContinuedLineAsOnePre)
{
    OutputPipeline pipeline(controller);
    // Markup characters stay literal text, while the escape sequence becomes a span.red and not
    // visible text. "par", "tial " and "line\r\n" build one pre, "partial line"; the open "last"
    // is the element with lastAppendID.
    pipeline.output(QStringLiteral("first <line> & \x1b[31mred\x1b[0m\r\n"));
    pipeline.output(QStringLiteral("par"));
    pipeline.output(QStringLiteral("tial "));
    pipeline.output(QStringLiteral("line\r\n"));
    pipeline.output(QStringLiteral("last"));

    EXPECT_EQ(lineTexts(controller), (QStringList{"first <line> & red", "partial line", "last"}));
    EXPECT_EQ(
        evaluate(controller, QStringLiteral("document.querySelectorAll('pre').length")).toInt(), 3);
    EXPECT_EQ(evaluate(controller, QStringLiteral("document.getElementById('%1').textContent")
                                       .arg(pipeline.lastAppendID()))
                  .toString(),
              QStringLiteral("last"));
    EXPECT_EQ(evaluate(controller, QStringLiteral("document.querySelectorAll('span.red').length"))
                  .toInt(),
              1);
}

// A line past the budget goes on in continuation lines that count as lines, marked so they can
// be styled; its open rest is still continued by the next chunk.
TEST_F(OutputPane, ShowsALineTooCostlyForOneElementInContinuationLines)
{
    // As the texts show, the first value allows 4 characters per element: "whole" splits into
    // "whol" and "e". "abc" plus the red "defghij" gives "abcd", "efgh" and an open "ij", which
    // "k\r\n" continues to "ijk".
    OutputPipeline pipeline(controller, {4, 2});
    pipeline.output(QStringLiteral("whole\r\n"));
    pipeline.output(QStringLiteral("abc\x1b[31mdefghij"));
    pipeline.output(QStringLiteral("k\r\n"));

    EXPECT_EQ(lineTexts(controller), (QStringList{"whol", "e", "abcd", "efgh", "ijk"}));
    EXPECT_EQ(evaluate(controller, QStringLiteral("Array.from(document.querySelectorAll("
                                                  "'#output-lines div.continuation > pre'),"
                                                  " p => p.textContent)"))
                  .toStringList(),
              (QStringList{"e", "efgh", "ijk"}));
    // Continuation elements count as lines: two for "whole" plus three for the second line makes
    // 5.
    EXPECT_EQ(evaluate(controller, QStringLiteral("quorlanOutput.lineCount()")).toInt(), 5);
}

TEST_F(OutputPane, ContainerIsALiveLogWithAName)
{
    // The container's three attributes are joined with commas, in the order role, aria-live,
    // aria-label.
    EXPECT_EQ(evaluate(controller, QStringLiteral("(e => [e.getAttribute('role'),"
                                                  " e.getAttribute('aria-live'),"
                                                  " e.getAttribute('aria-label')].join())("
                                                  "document.getElementById('output-lines'))")),
              QStringLiteral("log,polite,Output"));
}

// What a screen reader finds in the pane: a document named "Output" that holds the game's text.
// QtWebEngine on Linux gives it an empty document unless told otherwise before it starts.
TEST_F(OutputPane, AScreenReaderGetsTheNamedDocumentWithTheGamesText)
{
    // The pane is already up here, so the variable must have been set before the engine started.
    EXPECT_EQ(qgetenv(WebEngineEnvironment::accessibilityVariable), "1");
    EXPECT_EQ(evaluate(controller, QStringLiteral("document.title")).toString(), u"Output");

    // The tree is rebuilt from scratch on each poll, since web content reaches it some time after
    // the output call.
    QAccessible::setActive(true);
    OutputPipeline pipeline(controller);
    pipeline.output(QStringLiteral("You stand before the castle gate.\r\n"));
    AccessibleTree tree;
    const bool lineFound = QTest::qWaitFor(
        [&] {
            tree = {};
            walkAccessibleTree(QAccessible::queryAccessibleInterface(&controller), tree);
            return tree.texts.contains(u"You stand before the castle gate.");
        },
        patienceMs);
    QAccessible::setActive(false);
    // Exactly one document in the tree, and it is named Output.
    EXPECT_EQ(tree.documentNames, QStringList{QStringLiteral("Output")});
    EXPECT_TRUE(lineFound);
}

TEST_F(OutputPane, DumpShowsEveryChunkGivenBeforeIt)
{
    OutputPipeline pipeline(controller);
    // 500 closed lines and an open one are given right before the dump request; the dump must
    // still hold the first and the last.
    for (int line = 0; line < 500; ++line)
        pipeline.output(QStringLiteral("line %1\r\n").arg(line));
    pipeline.output(QStringLiteral("open end"));
    pipeline.requestDump();

    // The dump comes through the line writer, and the test takes it as the first line written.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !written.isEmpty(); }, patienceMs));
    const QString dump = written.constFirst();
    EXPECT_TRUE(dump.startsWith(u"<html")) << dump.left(80).toStdString();
    // A closed line's pre ends with a br, while the open line's pre carries its id.
    EXPECT_TRUE(dump.contains(u"<pre>line 0<br></pre>"));
    EXPECT_TRUE(dump.contains(u"<pre>line 499<br></pre>"));
    EXPECT_TRUE(dump.contains(
        QStringLiteral("<pre id=\"%1\">open end</pre>").arg(pipeline.lastAppendID())));
}

TEST_F(OutputPane, ClearWhileALineIsOpen)
{
    // Through the pipeline: the rest of the open line starts the document afresh.
    OutputPipeline pipeline(controller);
    pipeline.output(QStringLiteral("old\r\n"));
    pipeline.output(QStringLiteral("open"));
    // "open" is still open when the clear comes, so " rest" cannot continue it and starts the
    // fresh document as its own line.
    pipeline.clear();
    pipeline.output(QStringLiteral(" rest\r\n"));
    pipeline.output(QStringLiteral("next\r\n"));
    EXPECT_EQ(lineTexts(controller), (QStringList{" rest", "next"}));

    // A continuation of the cleared line itself is not shown, and the document says so.
    controller.addLine(u"gone", 77, LineEnd::open);
    controller.clearDocument();
    controller.continueLine(u"more", 77);
    EXPECT_EQ(lineTexts(controller), QStringList());
    EXPECT_TRUE(written.contains(QStringLiteral("📗webkit: failed to append text more at 77")))
        << written.join(u'\n').toStdString();
}

// Each chunk of the pipeline is one line element of the document.
TEST_F(OutputPane, KeepsTheNewestTwentyThousandLines)
{
    OutputPipeline pipeline(controller);
    constexpr int lines = 25000;
    for (int line = 0; line < lines; ++line) {
        pipeline.output(QStringLiteral("line %1\r\n").arg(line));
        // Lets the view handle its queued work during the flood instead of all at the end.
        if (line % 100 == 0)
            QCoreApplication::processEvents();
    }
    const QStringList texts = lineTexts(controller);
    ASSERT_EQ(texts.size(), 20000);
    EXPECT_EQ(texts.constFirst(), QStringLiteral("line 5000"));
    EXPECT_EQ(texts.constLast(), QStringLiteral("line 24999"));
    EXPECT_EQ(evaluate(controller, QStringLiteral("quorlanOutput.lineCount()")).toInt(), 20000);
}

// Ends the document's renderer as a crash would, and waits until the view has seen it go.
void killRenderer(OutputViewController& controller)
{
    QWebEnginePage* page = controller.outputView().page();
    // The spy exists before the kill, and the check also accepts a signal that came before wait()
    // began, so an early termination is not missed.
    QSignalSpy ended(page, &QWebEnginePage::renderProcessTerminated);
    const qint64 pid = page->renderProcessPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGKILL), 0);
    ASSERT_TRUE(ended.wait(patienceMs) || !ended.isEmpty());
}

TEST(OutputView, ARendererThatEndsIsReplacedAndTheOutputGoesOn)
{
    struct Case {
        const char* what;
        QStringList before;
        QStringList after;
        QStringList expected;
    };
    // Worked numbers from the cases: two closed lines give restartNotice(2). "one" plus the open
    // "par" also give 2. Nothing shown gives 0. After the clear only the open "open" remains,
    // giving 1.
    const QString twoLost = OutputViewController::restartNotice(2);
    for (const Case& c : {
             Case{"every line closed",
                  {"one\r\n", "two\r\n"},
                  {"three\r\n", "four"},
                  {twoLost, "three", "four"}},
             // Its start went with the old document; the rest makes a line of its own.
             Case{"a line open",
                  {"one\r\n", "par"},
                  {"tial", " line\r\n", "next\r\n"},
                  {twoLost, "tial line", "next"}},
             Case{"nothing shown yet",
                  {},
                  {"first\r\n"},
                  {OutputViewController::restartNotice(0), "first"}},
             Case{"a clear before",
                  {"one\r\n", "two\r\n", "clear", "open"},
                  {"ed\r\n"},
                  {OutputViewController::restartNotice(1), "ed"}},
         }) {
        SCOPED_TRACE(c.what);
        OutputViewController controller;
        controller.resize(640, 480);
        controller.show();
        QStringList written;
        controller.outputView().setLineWriter([&](const QString& line) { written << line; });
        World world;
        // A distinct back colour lets the test check that the style sheet is back after the
        // restart.
        world.setBackColor(Color::fromHexText(QStringLiteral("#102030")).value());
        OutputPipeline pipeline(controller);
        ASSERT_TRUE(pipeline.setStyle(world));
        const auto give = [&](const QStringList& chunks) {
            for (const QString& chunk : chunks) {
                if (chunk == u"clear")
                    pipeline.clear();
                else
                    pipeline.output(chunk);
            }
        };
        give(c.before);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return controller.outputView().documentLoaded(); }, patienceMs));
        // A controller evaluation settles only after every earlier edit is in the document, so the
        // kill comes after the before chunks are shown.
        evaluate(controller, QStringLiteral("0"));

        killRenderer(controller);
        // An ASSERT inside killRenderer only leaves that helper; this stops the test as well.
        if (testing::Test::HasFatalFailure())
            return;
        // What arrives while the new document loads waits for it.
        EXPECT_FALSE(controller.outputView().documentLoaded());
        give(c.after);

        EXPECT_EQ(lineTexts(controller), c.expected);
        EXPECT_TRUE(evaluate(controller,
                             QStringLiteral("document.getElementById('head-style').textContent"))
                        .toString()
                        .contains(u"#102030"));
        // After a restart even a continuation of a lost line, such as "tial" after "par", must not
        // produce a failed-append message.
        for (const QString& line : written)
            EXPECT_FALSE(line.startsWith(u"📗webkit: failed")) << line.toStdString();
    }
}

// Lets two frames of the document pass, so what they do is done.
void awaitFrames(OutputViewController& controller)
{
    // The flag is set inside a nested requestAnimationFrame, so it turns true only once a second
    // frame has begun and the earlier frame's work is done.
    evaluate(controller, QStringLiteral("window.framesSeen = false; requestAnimationFrame(() =>"
                                        " requestAnimationFrame(() => { framesSeen = true; }));"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Polled on the page, so it reads the flag directly.
            return evaluate(controller.outputView(), QStringLiteral("window.framesSeen")).toBool();
        },
        patienceMs));
}

TEST_F(OutputPane, FollowsTheEndOnlyWhileTheUserIsThere)
{
    OutputPipeline pipeline(controller);
    const auto giveLines = [&](int first) {
        for (int line = first; line < first + 200; ++line)
            pipeline.output(QStringLiteral("line %1\r\n").arg(line));
    };
    // scrollTop > 0 rules out a document too short to scroll. The 2-pixel slack allows for
    // rounding at the bottom.
    const QString atEnd = QStringLiteral("(s => s.scrollTop > 0 && s.scrollTop + s.clientHeight >="
                                         " s.scrollHeight - 2)(document.scrollingElement)");
    // 200 lines must overflow the 480-pixel pane for the at-end check to pass.
    giveLines(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return evaluate(controller, atEnd).toBool(); }, patienceMs));

    // Scrolled back to read: new text leaves the reader where they are.
    evaluate(controller, QStringLiteral("document.scrollingElement.scrollTop = 0"));
    awaitFrames(controller);
    // Given while scrolled to the top; the position must still be 0 once two frames have passed.
    giveLines(200);
    awaitFrames(controller);
    EXPECT_EQ(evaluate(controller, QStringLiteral("document.scrollingElement.scrollTop")).toInt(),
              0);

    // Back at the end, the view follows the text again.
    evaluate(controller, QStringLiteral("document.scrollingElement.scrollTop ="
                                        " document.scrollingElement.scrollHeight"));
    awaitFrames(controller);
    giveLines(400);
    EXPECT_TRUE(QTest::qWaitFor([&] { return evaluate(controller, atEnd).toBool(); }, patienceMs));
    EXPECT_EQ(lineTexts(controller).constLast(), QStringLiteral("line 599"));
}

// Chunks of every kind: whole lines, open lines continued over several chunks, colours running
// over line ends, a clear while a line is open and a style sheet.
void giveMixedChunks(OutputPipeline& pipeline, const World& world)
{
    for (int round = 0; round < 40; ++round) {
        // round % 8 picks codes 30 to 37. The colour is not reset before the line end, so it runs
        // into "open ", which "more " and "end" continue over later chunks.
        pipeline.output(QStringLiteral("\x1b[3%1mround %2\r\nopen ").arg(round % 8).arg(round));
        pipeline.output(QStringLiteral("more "));
        pipeline.output(QStringLiteral("\x1b[1mend\x1b[0m\r\n"));
        pipeline.output(QStringLiteral("a\r\nb\r\nc"));
        // The clear and the style change come while "c" is open, so "d\r\n" cannot continue it.
        if (round == 20) {
            pipeline.clear();
            pipeline.setStyle(world);
        }
        pipeline.output(QStringLiteral("d\r\n"));
    }
}

TEST_F(OutputPane, ChunksGivenQuicklyMakeTheDocumentOfChunksGivenOneAtATime)
{
    World world;
    // Given without waiting, so the controller may gather several edits before they reach the
    // document.
    OutputPipeline quickly(controller);
    giveMixedChunks(quickly, world);
    const QString gathered = linesHtml(controller);

    // One script for each chunk, each run to its end before the next is given.
    OutputViewController single;
    single.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return single.outputView().documentLoaded(); }, patienceMs));
    // Each edit waits until it is in the document before returning, so nothing can be gathered.
    // Fragments and dumps are dropped here.
    struct OneAtATime : OutputSink {
        OutputViewController& view;
        explicit OneAtATime(OutputViewController& v)
            : view(v)
        {}
        void runScript(const QString& script) override
        {
            view.runScript(script);
            evaluate(view, QStringLiteral("0"));
        }
        void addLine(QStringView html, std::int64_t id, LineEnd lineEnd) override
        {
            view.addLine(html, id, lineEnd);
            evaluate(view, QStringLiteral("0"));
        }
        void continueLine(QStringView html, std::int64_t id) override
        {
            view.continueLine(html, id);
            evaluate(view, QStringLiteral("0"));
        }
        void clearDocument() override
        {
            view.clearDocument();
            evaluate(view, QStringLiteral("0"));
        }
        void appendFragment(const QString&) override {}
        void dumpDocument(const QString&) override {}
    } oneAtATime(single);
    OutputPipeline slowly(oneAtATime);
    giveMixedChunks(slowly, world);

    EXPECT_FALSE(gathered.isEmpty());
    // The container's markup must be identical either way.
    EXPECT_EQ(gathered, linesHtml(single));
    // Only lines whose div has both reset and bg-reset count, and only those added after the clear
    // in round 20 remain.
    EXPECT_EQ(lineTexts(controller).size(), 19 * 2 + 1);
}

// Counts the connections made to it: a remote load that happened.
class CountingServer {
public:
    CountingServer()
    {
        // Any free localhost port; port() is 0 if listening failed, which the tests check with
        // ASSERT_NE.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // Drains every pending connection on each signal, counting it and releasing the socket
            // later.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++m_connections;
                socket->deleteLater();
            }
        });
    }
    quint16 port() const { return m_server.serverPort(); }
    int connections() const { return m_connections; }

private:
    QTcpServer m_server;
    int m_connections = 0;
};

// Markup a hostile server might send: a handler that would mark the document, a script link and
// an image from elsewhere.
QString hostileMarkup(quint16 port)
{
    // Three probes: a broken image whose handler would set the title, a javascript: link that
    // would set data-link, and a remote image that would connect to the counting server and set
    // data-ran on error.
    return QStringLiteral(
               "<img id=handler src=x onerror=\"document.title='ran'\">"
               "<a id=scriptLink href=\"javascript:void(document.body.dataset.link='ran')\">"
               "link</a>"
               "<img id=remote src=\"http://127.0.0.1:%1/image.png\" "
               "onerror=\"document.body.dataset.ran='remote'\">")
        .arg(port);
}

// Whether a handler or a script link of the server's ran, as the page's own script would.
QString markerExpression()
{
    // Untouched, this is the title followed by "||", since both data fields are empty.
    return QStringLiteral("[document.title, document.body.dataset.ran, document.body.dataset.link]"
                          ".join('|')");
}

TEST_F(OutputPane, ThePolicyAloneStopsHandlersScriptLinksAndRemoteLoads)
{
    // Images load, so the policy is all that stands in the way.
    controller.outputView().settings()->setAttribute(QWebEngineSettings::AutoLoadImages, true);
    CountingServer server;
    ASSERT_NE(server.port(), 0);
    // Records each directive refused by the policy; the wait below accepts three such reports as
    // settled.
    evaluate(controller, QStringLiteral("window.violations = [];"
                                        "document.addEventListener('securitypolicyviolation',"
                                        " e => violations.push(e.violatedDirective));"));
    const QString titleBefore = evaluate(controller, QStringLiteral("document.title")).toString();

    controller.addLine(hostileMarkup(server.port()), 0, LineEnd::closed);
    evaluate(controller, QStringLiteral("document.getElementById('scriptLink').click()"));
    // Both images settle (loaded or refused), and the link and the handlers are refused or ran
    // (a script link that ran may have replaced the document).
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // True also when the handler image is gone, which covers a document replaced by a
            // script link that ran.
            return evaluate(
                       controller.outputView(),
                       QStringLiteral("(image => !image || (image.complete &&"
                                      " document.getElementById('remote').complete &&"
                                      " (violations.length >= 3 || document.title ||"
                                      " document.body.dataset.ran || document.body.dataset.link)))("
                                      "document.getElementById('handler'))"))
                .toBool();
        },
        patienceMs));

    // The title is unchanged and both data fields are empty, so nothing ran.
    EXPECT_EQ(evaluate(controller, markerExpression()).toString(),
              titleBefore + QStringLiteral("||"));
    EXPECT_EQ(server.connections(), 0);
}

// Forwards to the pane and keeps the fragments the pipeline made.
class FragmentRecorder : public OutputSink {
public:
    explicit FragmentRecorder(OutputViewController& view)
        : m_view(view)
    {}
    void runScript(const QString& script) override { m_view.runScript(script); }
    void addLine(QStringView html, std::int64_t id, LineEnd lineEnd) override
    {
        m_view.addLine(html, id, lineEnd);
    }
    void continueLine(QStringView html, std::int64_t id) override { m_view.continueLine(html, id); }
    void clearDocument() override { m_view.clearDocument(); }
    // The only call not forwarded: fragments are kept for inspection and never reach the pane.
    void appendFragment(const QString& html) override { fragments << html; }
    void dumpDocument(const QString& expression) override { m_view.dumpDocument(expression); }

    QStringList fragments;

private:
    OutputViewController& m_view;
};

TEST_F(OutputPane, TheCleanerLeavesNothingOfHostileMarkup)
{
    CountingServer server;
    World world;
    world.setHtmlEnabled(true);
    FragmentRecorder recorder(controller);
    OutputPipeline pipeline(recorder);
    ASSERT_TRUE(pipeline.setStyle(world));
    const QString titleBefore = evaluate(controller, QStringLiteral("document.title")).toString();

    pipeline.output(hostileMarkup(server.port()) + QStringLiteral("\r\n"));
    // One output line must give exactly one fragment.
    ASSERT_EQ(recorder.fragments.size(), 1);
    const QString line = evaluate(controller, QStringLiteral("document.querySelector("
                                                             "'#output-lines pre').innerHTML"))
                             .toString();
    for (const QString& html : {recorder.fragments.constFirst(), line}) {
        // Checked case-insensitively in both the fragment the pipeline made and the pre as the
        // document holds it.
        for (const char* trace : {"onerror", "javascript:", "127.0.0.1", "<img", "src="})
            EXPECT_FALSE(html.contains(QLatin1String(trace), Qt::CaseInsensitive))
                << trace << " in " << html.toStdString();
    }
    EXPECT_EQ(evaluate(controller, markerExpression()).toString(),
              titleBefore + QStringLiteral("||"));
    EXPECT_EQ(server.connections(), 0);
}

// Takes the web addresses the desktop would open while it lives, so no browser starts.
class LinksOpened : public QObject {
    Q_OBJECT

public:
    LinksOpened()
    {
        // Routes these schemes to the open slot by name; the destructor unsets them so no handler
        // points at a destroyed object.
        for (const QString scheme : {"http", "https", "mailto"})
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~LinksOpened() override
    {
        for (const QString scheme : {"http", "https", "mailto"})
            QDesktopServices::unsetUrlHandler(scheme);
    }

    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};

TEST_F(OutputPane, NavigationLeavesTheDocumentInPlace)
{
    CountingServer server;
    auto* page = qobject_cast<OutputPage*>(controller.outputView().page());
    ASSERT_NE(page, nullptr);
    // The signal's first argument is the refused URL; its port is checked below.
    QSignalSpy refused(page, &OutputPage::navigationRefused);
    controller.addLine(u"<b id=marker>still here</b>", 0, LineEnd::closed);
    evaluate(controller, QStringLiteral("document.addEventListener('securitypolicyviolation',"
                                        " () => { window.linkRefused = true; });"));

    // A web address the page lets the desktop open: caught here rather than in a browser.
    LinksOpened opened;
    // Aims at the counting server, so a navigation that went through would show up as a
    // connection.
    controller.runScript(
        QStringLiteral("location.href = 'http://127.0.0.1:%1/elsewhere';").arg(server.port()));
    ASSERT_TRUE(refused.wait(patienceMs) || !refused.isEmpty());
    EXPECT_EQ(refused.constFirst().constFirst().toUrl().port(), server.port());

    controller.addLine(u"<a id=scriptLink href=\"javascript:document.body.innerHTML=''\">x</a>", 1,
                       LineEnd::closed);
    evaluate(controller, QStringLiteral("document.getElementById('scriptLink').click()"));
    // Settles once the policy refused the link or the link wiped the body; the marker must still
    // be there afterwards.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return evaluate(controller.outputView(),
                            QStringLiteral("window.linkRefused === true ||"
                                           " document.getElementById('marker') === null"))
                .toBool();
        },
        patienceMs));

    EXPECT_EQ(evaluate(controller, QStringLiteral("document.getElementById('marker').textContent"))
                  .toString(),
              QStringLiteral("still here"));
    // The view is still at its own document address.
    EXPECT_EQ(controller.outputView().url(), QUrl(QStringLiteral("quorlan-output:/document")));
    EXPECT_EQ(server.connections(), 0);
}

} // namespace

#include "OutputViewTest.moc"
