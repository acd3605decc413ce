#pragma once

#include <QList>
#include <QLoggingCategory>
#include <QPair>
#include <QString>

Q_DECLARE_LOGGING_CATEGORY(quorlanLog)

// The components' log: Qt's message log under the category "quorlan2", info level, each message
// prefixed with the component's metadata ("m" = component, "a" = host:port for a session), so
// that one session's lines can be told from another's. Cheap to copy; a default-made Logger is
// absent and logs nothing.
class Logger {
public:
    Logger() = default;
    explicit Logger(const QString& component);

    // A logger with one more piece of metadata ("a", "game.example:4000").
    Logger withMetadata(const QString& key, const QString& value) const;

    bool isPresent() const { return m_present; }
    // Whether an info message would go anywhere; callers skip building costly messages otherwise.
    bool admitsInfo() const;

    void info(const QString& message) const;

private:
    bool m_present = false;
    QList<QPair<QString, QString>> m_metadata;
};
