#pragma once

#include <QString>

// Where an output pipeline delivers its work: the desktop view runs the scripts in its document,
// the headless client prints the fragments. Both are told everything; each uses what it shows.
class OutputSink {
public:
    virtual ~OutputSink() = default;

    // A script ready to run in the output document, in the order the pipeline made them; no
    // caller waits for it.
    virtual void runScript(const QString& script) = 0;
    // The HTML a chunk added to the document, exactly as the document receives it (already
    // escaped, line ends turned into "<br>"). Chunks that add nothing are not reported.
    virtual void appendFragment(const QString& html) = 0;
    // Evaluate `expression` in the document as it is (not as a wrapped script) and write its
    // result to standard output.
    virtual void dumpDocument(const QString& expression) = 0;
};
