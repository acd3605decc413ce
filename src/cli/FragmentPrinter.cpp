#include "FragmentPrinter.h"

#include "OutputBuffer.h"

FragmentPrinter::FragmentPrinter(OutputBuffer& output)
    : m_output(output)
{}

void FragmentPrinter::runScript(const QString&) {}

void FragmentPrinter::appendFragment(const QString& html)
{
    // A fragment holds no line ends of its own ("<br>" stands for them), so one line each.
    m_output.append(html + u'\n');
}

void FragmentPrinter::dumpDocument(const QString&) {}
