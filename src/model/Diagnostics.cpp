#include "model/Diagnostics.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace {

std::mutex& handlerMutex()
{
    static std::mutex mutex;
    return mutex;
}

Diagnostics::Handler& currentHandler()
{
    static Diagnostics::Handler handler;
    return handler;
}

} // namespace

void Diagnostics::print(const QString& line)
{
    std::scoped_lock lock(handlerMutex());
    if (const auto& handler = currentHandler()) {
        handler(line);
        return;
    }
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

Diagnostics::Handler Diagnostics::setHandler(Handler handler)
{
    std::scoped_lock lock(handlerMutex());
    return std::exchange(currentHandler(), std::move(handler));
}
