#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Whole-file helpers for tests; an unreadable file reads as empty, a failed write gives false.
inline QByteArray readTestFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeTestFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
