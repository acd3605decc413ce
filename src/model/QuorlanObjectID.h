#pragma once

#include <QHash>
#include <QString>

#include <functional>

// The run-time identity of a record: a fresh random UUID in upper-case canonical text. It is made
// only when a record is constructed and never stored, so a record read, pasted or copied is new.
class QuorlanObjectID {
public:
    QuorlanObjectID();

    const QString& identifier() const { return m_identifier; }
    const QString& description() const { return m_identifier; }

    friend bool operator==(const QuorlanObjectID&, const QuorlanObjectID&) = default;

private:
    QString m_identifier;
};

inline size_t qHash(const QuorlanObjectID& id, size_t seed = 0)
{
    return qHash(id.identifier(), seed);
}

template <>
struct std::hash<QuorlanObjectID> {
    size_t operator()(const QuorlanObjectID& id) const noexcept { return qHash(id); }
};
