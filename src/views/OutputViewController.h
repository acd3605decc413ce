#pragma once

#include "output/OutputSink.h"

#include <QColor>
#include <QWidget>

class OutputView;

// The output pane of a session window: the web view with the session's output document, fed by
// the session's output pipeline as its sink.
class OutputViewController : public QWidget, public OutputSink {
    Q_OBJECT

public:
    explicit OutputViewController(QWidget* parent = nullptr);
    ~OutputViewController() override;

    OutputView& outputView() { return *m_outputView; }
    // What shows behind the document (the world's background), also before it has loaded.
    void setBackgroundColor(const QColor& color);

    void runScript(const QString& script) override;
    void appendFragment(const QString& html) override;
    void dumpDocument(const QString& expression) override;

signals:
    // The user asked to clear the output (the context menu's "Clear").
    void clearRequested();

private:
    OutputView* m_outputView;
};
