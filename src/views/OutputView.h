#pragma once

#include <QString>
#include <QStringList>
#include <QWebEngineView>

#include <functional>
#include <vector>

class OutputPage;

// The web view that shows a session's output document. The document is loaded once and then only
// changed by scripts, which run in the application's own script world: the document's content
// security policy lets no script of the page's own run, and loads nothing from elsewhere. Scripts
// given before the document has loaded wait for it, in order.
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
    int scriptsInFlight() const { return m_inFlight; }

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

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void installScriptWorld();
    void documentFinishedLoading(bool ok);
    void runNow(const QString& script);
    void evaluateNow(const QString& expression, std::function<void(const QVariant&)> done);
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
    int m_inFlight = 0;
    LineWriter m_writeLine;
};
