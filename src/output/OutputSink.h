#pragma once

#include "output/OutputScripts.h"

#include <QString>
#include <QStringView>

#include <cstdint>

// Where an output pipeline delivers its work: the desktop view runs the scripts in its document,
// the headless client prints the fragments or the plain text.
class OutputSink {
public:
    virtual ~OutputSink() = default;

    // A sink without a document is given each chunk's plain text instead of scripts and
    // fragments, and the pipeline makes no HTML for it.
    virtual bool showsDocument() const { return true; }
    // The chunk's text without escape sequences, as the session log gets it.
    virtual void appendPlainText(const QString&) {}
    // A sink that shows a document may also want each chunk's plain text, to tell a screen reader
    // what arrived: the document's own live region does not reach it. Asked once a chunk, so the
    // plain text is made only while someone listens.
    virtual bool announcesText() const { return false; }
    virtual void announceText(const QString&) {}

    // The document edits, in the order the pipeline makes them. Each runs the script
    // OutputScripts makes for it unless the sink gathers them in a way of its own.
    virtual void addLine(QStringView html, std::int64_t appendID, OutputScripts::LineEnd lineEnd);
    // A new line element for the rest of a line cut because it grew too costly.
    virtual void addContinuationLine(QStringView html, std::int64_t appendID,
                                     OutputScripts::LineEnd lineEnd);
    virtual void continueLine(QStringView html, std::int64_t appendID);
    virtual void clearDocument();

    // Installs the document's style sheet by running `script` (OutputScripts::installStyleSheet);
    // each replaces the one before. A sink whose document is made anew runs the newest again.
    virtual void setStyleSheet(const QString& script) { runScript(script); }

    // A script ready to run in the output document, in the order the pipeline made them; no
    // caller waits for it.
    virtual void runScript(const QString& script) = 0;
    // The HTML a chunk added to the document, exactly as the document receives it (already
    // escaped, line ends turned into "<br>"), once for each line element a cut chunk went into.
    // Chunks that add nothing are not reported.
    virtual void appendFragment(const QString& html) = 0;
    // Evaluate `expression` in the document as it is (not as a wrapped script) and write its
    // result to standard output.
    virtual void dumpDocument(const QString& expression) = 0;
};
