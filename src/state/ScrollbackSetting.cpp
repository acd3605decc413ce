/*
 * Reads and writes the output scrollback line count in QSettings, clamping it to 100 through
 * 1000000 both ways, so an out-of-range stored value never reaches the output.
 */
#include "state/ScrollbackSetting.h"

#include "output/OutputBatch.h"

#include <QSettings>

#include <algorithm>

namespace {

QString scrollbackKey()
{
    return QStringLiteral("output/scrollbackLines");
}

} // namespace

ScrollbackSetting::ScrollbackSetting(QSettings& settings)
    : m_settings(settings)
{}

int ScrollbackSetting::lines() const
{
    // toInt clears isNumber for a missing or non-numeric value, which then gives the OutputBatch
    // default; a stored 50 reads as 100.
    bool isNumber = false;
    const int stored = m_settings.value(scrollbackKey()).toInt(&isNumber);
    return isNumber ? bounded(stored) : OutputBatch::defaultScrollbackLines;
}

void ScrollbackSetting::setLines(int lines)
{
    m_settings.setValue(scrollbackKey(), bounded(lines));
}

int ScrollbackSetting::bounded(int lines)
{
    return std::clamp(lines, minimumLines, maximumLines);
}
