#include "views/OutputView.h"

#include "views/OutputPage.h"

#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QVariantMap>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include <cstdio>

namespace {

constexpr auto scriptWorld = QWebEngineScript::ApplicationWorld;

QString resourceText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

void printLine(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

// The script's own errors and its log lines come back as its result.
QString reporting(const QString& script)
{
    return QStringLiteral("(function () {\n"
                          "var result = {};\n"
                          "try {\n%1\n} catch (e) { result.error = String(e); }\n"
                          "result.log = quorlanLog.splice(0);\n"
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
    installScriptWorld();
    connect(m_page, &QWebEnginePage::loadFinished, this, &OutputView::documentFinishedLoading);
    m_page->setLoadingDocument(true);
    m_page->setHtml(resourceText(QStringLiteral(":/output/OutputDocument.html")),
                    QUrl(QStringLiteral("quorlan-output:/document")));
}

OutputView::~OutputView() = default;

void OutputView::installScriptWorld()
{
    QWebEngineScript script;
    script.setName(QStringLiteral("quorlan-output"));
    script.setWorldId(scriptWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setSourceCode(resourceText(QStringLiteral(":/output/OutputDocument.js")));
    m_page->scripts().insert(script);
}

void OutputView::documentFinishedLoading(bool ok)
{
    if (m_loaded)
        return;
    m_page->setLoadingDocument(false);
    m_loaded = true;
    if (!ok)
        printLine(QStringLiteral("javascript run error: the output document did not load"));
    const QStringList waiting = std::exchange(m_waiting, {});
    for (qsizetype at = 0; at < waiting.size(); ++at) {
        if (waiting.at(at).isNull())
            evaluateNow(waiting.at(++at));
        else
            runNow(waiting.at(at));
    }
}

void OutputView::runScript(const QString& script)
{
    if (m_loaded)
        runNow(script);
    else
        m_waiting.append(script);
}

void OutputView::dumpDocument(const QString& expression)
{
    if (m_loaded) {
        evaluateNow(expression);
    } else {
        m_waiting.append(QString());
        m_waiting.append(expression);
    }
}

void OutputView::runNow(const QString& script)
{
    ++m_inFlight;
    m_page->runJavaScript(reporting(script), scriptWorld,
                          [this](const QVariant& result) { scriptFinished(result); });
}

void OutputView::evaluateNow(const QString& expression)
{
    ++m_inFlight;
    m_page->runJavaScript(expression, scriptWorld, [this](const QVariant& result) {
        if (result.isValid())
            printLine(result.toString());
        scriptFinished({});
    });
}

void OutputView::scriptFinished(const QVariant& result)
{
    const QVariantMap report = result.toMap();
    for (const QVariant& line : report.value(QStringLiteral("log")).toList())
        printLine(QStringLiteral("📗webkit: ") + line.toString());
    if (report.contains(QStringLiteral("error")))
        printLine(QStringLiteral("javascript run error: ") +
                  report.value(QStringLiteral("error")).toString());
    if (--m_inFlight == 0)
        emit scriptsSettled();
}

void OutputView::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(tr("Clear"), this, &OutputView::clearRequested);
    menu.exec(event->globalPos());
}
