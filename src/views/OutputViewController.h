#pragma once

#include "output/OutputBatch.h"
#include "output/OutputSink.h"

#include <QColor>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class OutputAnnouncer;
class OutputView;

// The output pane of a session window: the web view with the session's output document, fed by
// the session's output pipeline as its sink. It is paced by the renderer, not by the network:
// edits given while earlier scripts are still running are gathered and sent as one script when
// the renderer is ready again, in order. When the renderer ends, the output goes on in a new
// document that opens with its style sheet and a line saying how much scrollback was lost.
class OutputViewController : public QWidget, public OutputSink {
    Q_OBJECT

public:
    explicit OutputViewController(QWidget* parent = nullptr);
    ~OutputViewController() override;

    OutputView& outputView() { return *m_outputView; }
    // What shows behind the document (the world's background), also before it has loaded.
    void setBackgroundColor(const QColor& color);

    void addLine(QStringView html, std::int64_t appendID, OutputScripts::LineEnd lineEnd) override;
    void addContinuationLine(QStringView html, std::int64_t appendID,
                             OutputScripts::LineEnd lineEnd) override;
    void continueLine(QStringView html, std::int64_t appendID) override;
    void clearDocument() override;
    void setStyleSheet(const QString& script) override;
    void runScript(const QString& script) override;
    void appendFragment(const QString& html) override;
    void dumpDocument(const QString& expression) override;
    // While a screen reader listens, the new text is also told to it (OutputAnnouncer).
    bool announcesText() const override;
    void announceText(const QString& plainText) override;
    // How many lines the document keeps; set before the first line for a bound that holds all
    // along.
    void setScrollbackLines(int lines);
    int scrollbackLines() const { return m_gathered.scrollbackLines(); }
    // After every edit given before it.
    void scroll(OutputScripts::Scroll scroll);

    // Evaluates `expression` in the document once every edit given before it is in, and hands
    // its value to `done`.
    void evaluate(const QString& expression, std::function<void(const QVariant&)> done);

    // The line that opens a document made anew after its renderer ended.
    static QString restartNotice(int linesLost);

signals:
    // The user asked to clear the output (the context menu's "Clear").
    void clearRequested();

private:
    void sendWhenReady();
    void sendGathered();
    void startNewDocument();

    OutputView* m_outputView;
    OutputAnnouncer* m_announcer;
    OutputBatch m_gathered;
    QString m_styleSheet;
    // The newest line given: the one a continuation can still be for.
    std::optional<std::int64_t> m_latestLine;
    // The lines handed to the renderer that the document keeps, as far as this side knows, and
    // the lines gathered since (after a clear among them, when `m_gatheredClears`).
    int m_linesSent = 0;
    int m_linesGathered = 0;
    bool m_gatheredClears = false;
};
