// Arbitrary bytes read as a world document must never crash the reader, and what the writer
// makes of them must read back to the same document.
#include "SaveRoundTrip.h"
#include "worldDocument/Document.h"

#include <cstdint>
#include <cstdlib>

namespace {

QByteArray rewritten(const QByteArray& bytes)
{
    Document document;
    if (!document.readFromData(bytes))
        return {};
    const Result<QByteArray> written = document.data();
    if (!written)
        std::abort();
    return *written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return checkSaveRoundTrip(data, size, rewritten);
}
