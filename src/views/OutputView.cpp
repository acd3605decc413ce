/*
 * Hosts the output document and runs scripts in it. A script given before the document has loaded
 * waits in m_waiting. Once loadFinished arrives, each is sent in order through runNow or
 * evaluateNow, and each send is recorded in m_onTheirWay under a rising token. When a result comes
 * back it is matched by its token in cameBack: an evaluation's value goes to its callback, while a
 * script's report map is written out by reportFinished. If the renderer ends, the entries in
 * flight are dropped, m_loaded goes false and the document is loaded again.
 */
#include "views/OutputView.h"

#include "views/OutputPage.h"

#include "model/ConsoleWriter.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QVariantMap>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include <memory>
#include <utility>

namespace {

// Every script, the runtime included, goes into this one world, so later scripts see the runtime's
// globals such as quorlanLog and quorlanErrors.
constexpr auto scriptWorld = QWebEngineScript::ApplicationWorld;

// An empty string comes back when the resource cannot be opened.
QString resourceText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Never waits for standard output: a pipe that nobody reads must not freeze the window.
void printLine(const QString& line)
{
    ConsoleWriter::standardOutput()->write(line.toUtf8() + '\n');
}

// The script's own errors and its log lines come back as its result.
QString reporting(const QString& script)
{
    // The call to splice(0) empties the runtime's arrays as it copies them, so each log line or
    // error is reported once, by the first script that finishes after it.
    return QStringLiteral("(function () {\n"
                          "var result = {};\n"
                          "try {\n%1\n} catch (e) { result.error = String(e); }\n"
                          "result.log = quorlanLog.splice(0);\n"
                          "result.errors = quorlanErrors.splice(0);\n"
                          "return result;\n"
                          "})()")
        .arg(script);
}

} // namespace

OutputView::OutputView(QWidget* parent)
    : QWebEngineView(parent)
    , m_page(new OutputPage(this))
{
    setPage(m_page);
    QWebEngineSettings* settings = m_page->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    // The runtime is inserted before the first load, so it is injected at DocumentCreation of that
    // document.
    installScriptWorld();
    connect(m_page, &QWebEnginePage::loadFinished, this, &OutputView::documentFinishedLoading);
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this, &OutputView::rendererEnded);
    loadDocument();
}

// A renderer that ends as the view goes must not load the document again.
OutputView::~OutputView()
{
    disconnect(m_page, nullptr, this, nullptr);
}

void OutputView::loadDocument()
{
    // The flag is set before setHtml, because the main-frame navigation that setHtml starts must
    // find it set for OutputPage to accept it.
    m_page->setLoadingDocument(true);
    m_page->setHtml(resourceText(QStringLiteral(":/output/OutputDocument.html")),
                    QUrl(QStringLiteral("quorlan-output:/document")));
}

void OutputView::installScriptWorld()
{
    QWebEngineScript script;
    script.setName(QStringLiteral("quorlan-output"));
    script.setWorldId(scriptWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setSourceCode(resourceText(QStringLiteral(":/output/OutputDocument.js")));
    m_page->scripts().insert(script);
}

// The runtime comes with the document as it is created, but a renderer started after another one
// ended has been seen to load the document without it; then it is put in before any script. Its
// declarations are all variables, so the block makes them the world's own.
void OutputView::ensureRuntime()
{
    m_page->runJavaScript(QStringLiteral("if (typeof quorlanOutput === 'undefined') {\n") +
                              resourceText(QStringLiteral(":/output/OutputDocument.js")) +
                              QStringLiteral("\n}"),
                          scriptWorld);
}

void OutputView::documentFinishedLoading(bool ok)
{
    // Only the first loadFinished after a load is handled; rendererEnded clears m_loaded before
    // loading again.
    if (m_loaded)
        return;
    m_page->setLoadingDocument(false);
    m_loaded = true;
    ensureRuntime();
    // A failed load still counts as loaded and releases the waiting scripts, so they are not held
    // forever.
    if (!ok)
        writeLine(QStringLiteral("javascript run error: the output document did not load"));
    // Queued items are sent in queue order and take rising tokens.
    std::vector<Waiting> waiting = std::exchange(m_waiting, {});
    for (Waiting& item : waiting) {
        // A callback marks an evaluation: evaluate always supplies one, while runScript queues an
        // empty one.
        if (item.evaluated)
            evaluateNow(item.text, std::move(item.evaluated));
        else
            runNow(item.text);
    }
    emit documentReady();
}

void OutputView::rendererEnded()
{
    m_loaded = false;
    // The entries are taken out first, so replies from the ended renderer find no token in
    // cameBack and are ignored.
    auto lost = std::exchange(m_onTheirWay, {});
    // No value is coming: the caller is not left waiting for one.
    for (auto& [token, evaluated] : lost)
        if (evaluated)
            evaluated(QVariant());
    emit documentLost();
    loadDocument();
}

void OutputView::runScript(const QString& script)
{
    if (m_loaded)
        runNow(script);
    else
        m_waiting.push_back({script, {}});
}

void OutputView::dumpDocument(const QString& expression)
{
    evaluate(expression, [this](const QVariant& result) {
        if (result.isValid())
            writeLine(result.toString());
    });
}

void OutputView::evaluate(const QString& expression, std::function<void(const QVariant&)> done)
{
    // A no-op takes the place of a missing callback, so the entry is still handled as an
    // evaluation and its value is never read as a script report.
    if (!done)
        done = [](const QVariant&) {};
    if (m_loaded)
        evaluateNow(expression, std::move(done));
    else
        m_waiting.push_back({expression, std::move(done)});
}

void OutputView::runNow(const QString& script)
{
    // An empty callback marks a script, so cameBack hands its result to reportFinished.
    const std::uint64_t token = sendingOne({});
    m_page->runJavaScript(reporting(script), scriptWorld, whenBack(token));
}

void OutputView::evaluateNow(const QString& expression, std::function<void(const QVariant&)> done)
{
    const std::uint64_t token = sendingOne(std::move(done));
    m_page->runJavaScript(expression, scriptWorld, whenBack(token));
}

// The page hands back what is unfinished as it goes, after this view is gone.
std::function<void(const QVariant&)> OutputView::whenBack(std::uint64_t token)
{
    // The weak pointer expires when m_alive dies with the view, so a late reply never touches a
    // destroyed `this`.
    return [this, token, alive = std::weak_ptr<void>(m_alive)](const QVariant& result) {
        if (!alive.expired())
            cameBack(token, result);
    };
}

std::uint64_t OutputView::sendingOne(std::function<void(const QVariant&)> evaluated)
{
    // Tokens start at 0 and rise by one: the first three sends take 0, 1 and 2.
    const std::uint64_t token = m_nextToken++;
    m_onTheirWay.emplace(token, std::move(evaluated));
    return token;
}

void OutputView::cameBack(std::uint64_t token, const QVariant& result)
{
    const auto found = m_onTheirWay.find(token);
    if (found == m_onTheirWay.end())
        return;
    std::function<void(const QVariant&)> evaluated = std::move(found->second);
    m_onTheirWay.erase(found);
    if (evaluated) {
        evaluated(result);
        // An evaluation writes no report lines, but it still emits scriptFinished and can emit
        // scriptsSettled.
        reportFinished({});
    } else {
        reportFinished(result);
    }
}

void OutputView::reportFinished(const QVariant& result)
{
    // A result that is not a map gives an empty map. For {log: ["a"], error: "x"}, the lines
    // written are "📗webkit: a" and "javascript run error: x".
    const QVariantMap report = result.toMap();
    for (const QVariant& line : report.value(QStringLiteral("log")).toList())
        writeLine(QStringLiteral("📗webkit: ") + line.toString());
    for (const QVariant& error : report.value(QStringLiteral("errors")).toList())
        writeLine(QStringLiteral("javascript run error: ") + error.toString());
    if (report.contains(QStringLiteral("error")))
        writeLine(QStringLiteral("javascript run error: ") +
                  report.value(QStringLiteral("error")).toString());
    emit scriptFinished();
    // Only items already handed to the renderer count here; scripts still waiting for the load are
    // not included.
    if (m_onTheirWay.empty())
        emit scriptsSettled();
}

void OutputView::writeLine(const QString& line)
{
    // The writer set through setLineWriter takes the line when one is set; otherwise it goes to
    // standard output.
    if (m_writeLine)
        m_writeLine(line);
    else
        printLine(line);
}

void OutputView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* copy =
        menu.addAction(tr("Copy"), this, [this] { triggerPageAction(QWebEnginePage::Copy); });
    copy->setEnabled(hasSelection());
    menu.addAction(tr("Select All"), this,
                   [this] { triggerPageAction(QWebEnginePage::SelectAll); });
    menu.addSeparator();
    menu.addAction(tr("Clear"), this, &OutputView::clearRequested);
    // The menu runs modally and lives on the stack, so it is destroyed once a choice is made or it
    // is dismissed.
    menu.exec(event->globalPos());
}
