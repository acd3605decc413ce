/*
 * Writes component log lines to Qt's category quorlan2, enabled from info level by default, each
 * prefixed by the logger's key=value pairs.
 */
#include "model/Logger.h"

Q_LOGGING_CATEGORY(quorlanLog, "quorlan2", QtInfoMsg)

Logger::Logger(const QString& component)
    : m_present(true)
    , m_metadata{{QStringLiteral("m"), component}}
{}

Logger Logger::withMetadata(const QString& key, const QString& value) const
{
    Logger logger = *this;
    logger.m_metadata.append({key, value});
    return logger;
}

bool Logger::admitsInfo() const
{
    return m_present && quorlanLog().isInfoEnabled();
}

void Logger::info(const QString& message) const
{
    if (!admitsInfo())
        return;
    QString prefix;
    for (const auto& [key, value] : m_metadata)
        prefix += QStringLiteral("%1=%2 ").arg(key, value);
    qCInfo(quorlanLog).noquote() << prefix + message;
}
