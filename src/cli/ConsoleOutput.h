#pragma once

#include "output/OutputSink.h"

#include <QString>

class OutputBuffer;

// The headless client's output: each chunk's plain text as the session log gets it, or each
// chunk's HTML fragment on a line of its own, as the output document would receive it. Scripts
// have no document to run in here.
class ConsoleOutput : public OutputSink {
public:
    enum class Form { plainText, html };

    ConsoleOutput(OutputBuffer& output, Form form);

    bool showsDocument() const override { return m_form == Form::html; }
    void appendPlainText(const QString& text) override;
    void runScript(const QString& script) override;
    void appendFragment(const QString& html) override;
    void dumpDocument(const QString& expression) override;

private:
    OutputBuffer& m_output;
    Form m_form;
};
