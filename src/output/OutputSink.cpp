/*
 * Gives each document edit its default behaviour. The edit builds the script that OutputScripts
 * makes for it, wraps it in a scope of its own so its variables never meet the next script's, and
 * hands it to runScript, which each sink defines.
 */
#include "output/OutputSink.h"

void OutputSink::addLine(QStringView html, std::int64_t appendID, OutputScripts::LineEnd lineEnd)
{
    runScript(OutputScripts::wrapped(OutputScripts::newLine(html, appendID, lineEnd)));
}

void OutputSink::addContinuationLine(QStringView html, std::int64_t appendID,
                                     OutputScripts::LineEnd lineEnd)
{
    runScript(OutputScripts::wrapped(
        OutputScripts::newLine(html, appendID, lineEnd, OutputScripts::LineStart::continuation)));
}

void OutputSink::continueLine(QStringView html, std::int64_t appendID)
{
    runScript(OutputScripts::wrapped(OutputScripts::continuedLine(html, appendID)));
}

void OutputSink::clearDocument()
{
    runScript(OutputScripts::wrapped(OutputScripts::clear()));
}
