/*
 * Sums the memory of this process and every process descended from it, read from /proc.
 * processTree starts from this process id and repeatedly adds any /proc entry whose parent, taken
 * from its stat file, is already in the list. print then reads the VmHWM and VmRSS kilobytes from
 * each process's status file and adds them up.
 */
#include "AppMemory.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <cstdio>

namespace {

// Returns the first number after the field name, in the kilobytes /proc reports, so "VmRSS:
// 123456 kB" gives 123456; returns 0 if the file can't be opened or has no such field.
qint64 statusKilobytes(const QString& pid, const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

QString parentOf(const QString& pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = stat.readAll();
    // "pid (name) state ppid ...": the name may hold spaces, so fields count from its end.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // After the name come the state, then the parent id, so index 1 is the parent; an empty string
    // if the field is missing.
    return QString::fromLatin1(fields.value(1));
}

// This process and every process below it (the web engine's renderer, GPU and zygote).
QStringList processTree()
{
    QStringList tree{QString::number(QCoreApplication::applicationPid())};
    bool grew = true;
    // Listed once, so a process started during the loop is not counted.
    const QStringList all = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    // Another pass is needed when a child comes before its parent in the listing; the loop stops
    // after a pass that adds nothing.
    while (grew) {
        grew = false;
        for (const QString& pid : all) {
            if (!tree.contains(pid) && tree.contains(parentOf(pid))) {
                tree << pid;
                grew = true;
            }
        }
    }
    return tree;
}

} // namespace

void AppMemory::print()
{
    qint64 peak = 0;
    qint64 resident = 0;
    const QStringList tree = processTree();
    for (const QString& pid : tree) {
        peak += statusKilobytes(pid, "VmHWM:");
        resident += statusKilobytes(pid, "VmRSS:");
    }
    std::printf("processes: %lld, sum of peak RSS (VmHWM): %.1f MB, sum of RSS now: %.1f MB\n",
                static_cast<long long>(tree.size()), static_cast<double>(peak) / 1024.0,
                static_cast<double>(resident) / 1024.0);
}
