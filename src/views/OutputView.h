#pragma once

#include <QString>
#include <QStringList>
#include <QWebEngineView>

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

    bool documentLoaded() const { return m_loaded; }

signals:
    // The context menu's "Clear".
    void clearRequested();
    // Every script given so far has run.
    void scriptsSettled();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void installScriptWorld();
    void documentFinishedLoading(bool ok);
    void runNow(const QString& script);
    void evaluateNow(const QString& expression);
    void scriptFinished(const QVariant& result);

    OutputPage* m_page;
    bool m_loaded = false;
    // Scripts, and dumps marked by a null string before their expression, waiting for the load.
    QStringList m_waiting;
    int m_inFlight = 0;
};
