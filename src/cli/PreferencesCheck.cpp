/*
 * Parses the element into a preferences record with no files and an in-memory list store, and
 * refuses it when elements repeat. It then prints one summary line and, given a path, writes the
 * record and the lists there. parseXML fills what summary() and writeToFile() later read.
 */
#include "cli/PreferencesCheck.h"

#include "cli/CliOutput.h"
#include "model/AppPreferences.h"
#include "model/InMemoryPreferencesLists.h"

namespace {

// A list the store never received counts as zero.
template <typename List>
size_t countOf(const std::optional<List>& list)
{
    return list ? list->size() : 0;
}

QString summary(const QString& path, const AppPreferences& preferences,
                const PreferencesLists& lists)
{
    // Flags appear twice: as their string and as the raw value in lower-case hexadecimal, so a raw
    // value of 26 prints as 0x1a.
    return QStringLiteral("%1: preferences version %2, flags \"%3\" (0x%4), %5 world(s), "
                          "%6 universal trigger(s), %7 universal macro(s), %8 colour(s)")
        .arg(path)
        .arg(preferences.version())
        .arg(preferences.flags().flagString())
        .arg(preferences.flags().rawValue(), 0, 16)
        .arg(countOf(lists.worlds()))
        .arg(countOf(lists.triggers()))
        .arg(countOf(lists.macros()))
        .arg(preferences.colorMan().objects.size());
}

} // namespace

int PreferencesCheck::run(const QString& path, const XmlSelection& preferences,
                          const std::optional<QString>& out)
{
    // No files of its own: the tool must never load or save the user's preferences.
    AppPreferences record{PreferencesFiles{}};
    InMemoryPreferencesLists lists;
    record.parseXML(preferences, lists);
    // Read only in part: the summary would mislead and a copy would lose the rest.
    if (const QStringList repeated = preferences.repeatedElements(); !repeated.isEmpty())
        return CliOutput::fail(QStringLiteral("%1: damaged preferences: %2")
                                   .arg(path, repeated.join(QStringLiteral("; "))));
    CliOutput::print(summary(path, record, lists));

    // The summary is printed before the write, so a failed write still leaves it on standard
    // output and returns status 1.
    if (out) {
        if (const Result<void> written = record.writeToFile(*out, lists); !written)
            return CliOutput::fail(
                QStringLiteral("cannot write %1: %2").arg(*out, written.error().message));
    }
    return 0;
}
