#pragma once

#include <QCoreApplication>
#include <QString>

#include <optional>

// What the player types for a world's address. Names and hosts are trimmed; a port is a whole
// number from 1 to 65535; an address pasted whole ("telnet://host:port", or "host:port") is split
// into its host and port.
class ConnectionInput {
    Q_DECLARE_TR_FUNCTIONS(ConnectionInput)

public:
    static constexpr quint32 highestPort = 65535;

    struct Address {
        QString host;
        // Set only when the text carried a port.
        std::optional<quint32> port;

        friend bool operator==(const Address&, const Address&) = default;
    };

    // None when the text is not a port; `portProblem` then says why.
    static std::optional<quint32> portFrom(const QString& text);
    // Empty for a port that is taken.
    static QString portProblem(const QString& text);
    static Address addressFrom(const QString& text);
};
