/*
 * Turns typed text into a port, or into a host and a port, and portProblem words why a text was
 * refused as a port.
 */
#include "state/ConnectionInput.h"

std::optional<quint32> ConnectionInput::portFrom(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Signs, inner spaces and letters are refused before conversion, so "+80" or "8 0" is not a
    // port; empty text passes this loop and then fails the conversion.
    for (const QChar character : trimmed)
        if (!character.isDigit())
            return std::nullopt;
    bool isNumber = false;
    const qulonglong port = trimmed.toULongLong(&isNumber);
    // "0" and "70000" are refused; "4000" gives 4000; a digit string too long to convert fails
    // isNumber.
    if (!isNumber || port < 1 || port > highestPort)
        return std::nullopt;
    return static_cast<quint32>(port);
}

QString ConnectionInput::portProblem(const QString& text)
{
    if (portFrom(text))
        return {};
    if (text.trimmed().isEmpty())
        return tr("Type the port the world listens on.");
    return tr("\"%1\" is not a port: a port is a whole number from 1 to %2.")
        .arg(text.trimmed())
        .arg(highestPort);
}

ConnectionInput::Address ConnectionInput::addressFrom(const QString& text)
{
    QString address = text.trimmed();
    const QLatin1String scheme("telnet://");
    const bool pasted = address.startsWith(scheme, Qt::CaseInsensitive);
    if (pasted)
        address = address.mid(scheme.size());
    // Trailing slashes are dropped only from an address pasted with the telnet scheme.
    while (pasted && address.endsWith(u'/'))
        address.chop(1);
    // A host with more than one colon is an IPv6 address, whose colons are its own.
    const qsizetype colon = address.indexOf(u':');
    if (colon < 0 || colon != address.lastIndexOf(u':'))
        return {address.trimmed(), std::nullopt};
    const std::optional<quint32> port = portFrom(address.mid(colon + 1));
    // "host:abc" or "host:" keeps the whole text, colon included, as the host with no port.
    if (!port)
        return {address.trimmed(), std::nullopt};
    return {address.left(colon).trimmed(), port};
}
