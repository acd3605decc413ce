#pragma once

#include "OutputSink.h"

class OutputBuffer;

// Shows the headless client's output as the output document would receive it: each chunk's HTML
// fragment on a line of its own. Scripts have no document to run in here.
class FragmentPrinter : public OutputSink {
public:
    explicit FragmentPrinter(OutputBuffer& output);

    void runScript(const QString& script) override;
    void appendFragment(const QString& html) override;
    void dumpDocument(const QString& expression) override;

private:
    OutputBuffer& m_output;
};
