#pragma once

#include <QString>

#include <optional>

// What the player types for a world's address. Names and hosts are trimmed; a port is a whole
// number from 1 to 65535; an address pasted whole ("telnet://host:port", or "host:port") is split
// into its host and port.
class ConnectionInput {
public:
    static constexpr QStringView portProblem = u"The port must be a whole number from 1 to 65535.";

    struct Address {
        QString host;
        // Set only when the text carried a port.
        std::optional<quint32> port;

        friend bool operator==(const Address&, const Address&) = default;
    };

    // None when the text is not a port; the pane then shows `portProblem`.
    static std::optional<quint32> portFrom(const QString& text);
    static Address addressFrom(const QString& text);
};
