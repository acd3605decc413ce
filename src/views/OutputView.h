#pragma once

#include <QString>
#include <QStringList>
#include <QWebEngineView>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class OutputPage;

// The web view that shows a session's output document. The document is loaded once and then only
// changed by scripts, which run in the application's own script world: the document's content
// security policy lets no script of the page's own run, and loads nothing from elsewhere. Scripts
// given before the document has loaded wait for it, in order. When the renderer ends (it crashed,
// or the system killed it), the document is gone with it: an empty one is loaded again, and the
// scripts given meanwhile wait for that one.
class OutputView : public QWebEngineView {
    Q_OBJECT

public:
    explicit OutputView(QWidget* parent = nullptr);
    ~OutputView() override;

    // Runs a script in the document without waiting for it. A script error is written to standard
    // output as "javascript run error: " and the error; lines the script posted to the "logging"
    // channel as "📗webkit: " lines.
    void runScript(const QString& script);
    // Evaluates `expression` in the document and writes its value to standard output.
    void dumpDocument(const QString& expression);

    // Evaluates `expression` in the application's script world, after every script given before
    // it, and hands its value to `done`.
    void evaluate(const QString& expression, std::function<void(const QVariant&)> done);

    bool documentLoaded() const { return m_loaded; }
    // Scripts and evaluations handed to the renderer that have not come back yet.
    int scriptsInFlight() const { return static_cast<int>(m_onTheirWay.size()); }

    // Where the lines for standard output go instead (dumps, script errors, logged lines).
    using LineWriter = std::function<void(const QString&)>;
    void setLineWriter(LineWriter writer) { m_writeLine = std::move(writer); }

signals:
    // The context menu's "Clear", which follows its "Copy" (with a selection) and "Select All".
    void clearRequested();
    // Every script given so far has run.
    void scriptsSettled();
    // One script or evaluation came back.
    void scriptFinished();
    // The document has loaded and the scripts that waited for it are on their way.
    void documentReady();
    // The renderer ended and took the document with it; an empty one is loading. The scripts on
    // their way were lost (an evaluation among them was handed an invalid value).
    void documentLost();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void installScriptWorld();
    void ensureRuntime();
    void loadDocument();
    void documentFinishedLoading(bool ok);
    void rendererEnded();
    void runNow(const QString& script);
    void evaluateNow(const QString& expression, std::function<void(const QVariant&)> done);
    std::uint64_t sendingOne(std::function<void(const QVariant&)> evaluated);
    std::function<void(const QVariant&)> whenBack(std::uint64_t token);
    void cameBack(std::uint64_t token, const QVariant& result);
    void reportFinished(const QVariant& result);
    void writeLine(const QString& line);

    OutputPage* m_page;
    bool m_loaded = false;
    // Scripts and evaluations waiting for the load, in order; an evaluation has its callback.
    struct Waiting {
        QString text;
        std::function<void(const QVariant&)> evaluated;
    };
    std::vector<Waiting> m_waiting;
    // Scripts and evaluations handed to the renderer, by the number each was sent under. One
    // that comes back after its renderer ended is no longer here, and is ignored.
    std::map<std::uint64_t, std::function<void(const QVariant&)>> m_onTheirWay;
    std::uint64_t m_nextToken = 0;
    // Gone with the view, which the callbacks of the page ask after.
    std::shared_ptr<int> m_alive = std::make_shared<int>();
    LineWriter m_writeLine;
};
