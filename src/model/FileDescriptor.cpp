#include "model/FileDescriptor.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include <unistd.h>

FileDescriptor::~FileDescriptor()
{
    close();
}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
{}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    if (this != &other) {
        close();
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

Result<void> FileDescriptor::writeAll(const QByteArray& bytes) const
{
    const char* next = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(m_descriptor, next, static_cast<size_t>(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return lastError();
        }
        next += written;
        left -= written;
    }
    return {};
}

Result<void> FileDescriptor::syncAndClose()
{
    if (::fsync(m_descriptor) != 0) {
        const Error error = lastError();
        close();
        return error;
    }
    const int descriptor = std::exchange(m_descriptor, -1);
    if (::close(descriptor) != 0)
        return lastError();
    return {};
}

void FileDescriptor::close()
{
    if (m_descriptor != -1)
        ::close(std::exchange(m_descriptor, -1));
}

QString FileDescriptor::errorText(int errorNumber)
{
    return QString::fromStdString(std::generic_category().message(errorNumber));
}

Error FileDescriptor::lastError()
{
    return Error{errorText(errno)};
}
