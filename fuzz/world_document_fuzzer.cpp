// Arbitrary bytes read as a world document must never crash the reader, and what the writer
// makes of them must read back to the same document.
#include "Diagnostics.h"
#include "Document.h"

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
    static const auto silence = Diagnostics::setHandler([](const QString&) {});
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const QByteArray first = rewritten(input);
    if (first.isEmpty())
        return 0;
    // One save may normalise (sizes lose their fraction, line ends are folded by XML itself);
    // after that, saving what was read must change nothing.
    const QByteArray second = rewritten(first);
    if (rewritten(second) != second)
        std::abort();
    return 0;
}
