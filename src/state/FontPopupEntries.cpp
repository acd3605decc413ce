/*
 * Builds a font pop-up's items from the desktop's families and finds the one to select. When no
 * installed family matches the world's family ignoring case, that family is put first with the
 * "(not installed)" mark.
 */
#include "state/FontPopupEntries.h"

std::vector<FontPopupEntries::Entry> FontPopupEntries::entriesFor(const QStringList& families,
                                                                  const QString& worldFamily)
{
    std::vector<Entry> entries;
    entries.reserve(static_cast<std::size_t>(families.size()) + 1);
    // An empty world family adds no item. Families {"Alpha", "Beta"} with world "gamma" give
    // "gamma (not installed)", then "Alpha" and "Beta".
    if (!worldFamily.isEmpty() && !families.contains(worldFamily, Qt::CaseInsensitive))
        entries.push_back({worldFamily + QStringLiteral(" (not installed)"), worldFamily});
    for (const QString& family : families)
        entries.push_back({family, family});
    return entries;
}

int FontPopupEntries::indexOf(const std::vector<Entry>& entries, const QString& worldFamily)
{
    for (std::size_t index = 0; index < entries.size(); ++index)
        if (entries[index].family.compare(worldFamily, Qt::CaseInsensitive) == 0)
            return static_cast<int>(index);
    return -1;
}
