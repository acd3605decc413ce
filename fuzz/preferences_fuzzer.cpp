// Arbitrary bytes read as a preferences file must never crash the reader, and what the writer
// makes of them must read back to the same preferences.
#include "SaveRoundTrip.h"
#include "model/AppPreferences.h"
#include "model/InMemoryPreferencesLists.h"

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
    return checkSaveRoundTrip(data, size, rewritten);
}
