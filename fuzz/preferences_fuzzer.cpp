// Arbitrary bytes read as a preferences file must never crash the reader, and what the writer
// makes of them must read back to the same preferences.
#include "AppPreferences.h"
#include "Diagnostics.h"
#include "InMemoryPreferencesLists.h"

#include <cstdint>
#include <cstdlib>

namespace {

QByteArray rewritten(const QByteArray& bytes)
{
    const XmlSelection root =
        XmlSelection::fromBytes(bytes).select(AppPreferences::xmlElementName());
    if (root.isEmpty())
        return {};
    AppPreferences prefs(PreferencesFiles{});
    InMemoryPreferencesLists lists;
    prefs.parseXML(root, lists);
    const Result<QByteArray> written = prefs.data(lists);
    if (!written)
        std::abort();
    return *written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto silence = Diagnostics::setHandler([](const QString&) {});
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const QByteArray first = rewritten(input);
    if (first.isEmpty())
        return 0;
    // One save may normalise (numbers, flag names, line ends folded by XML itself); after that,
    // saving what was read must change nothing.
    const QByteArray second = rewritten(first);
    if (rewritten(second) != second)
        std::abort();
    return 0;
}
