/*
 * Parses attribute numbers strictly: integers must be an optional sign and digits and are then
 * range-checked, floats must be the whole text and finite below 2^31, and integerPart writes a
 * value back without its fraction.
 */
#include "model/NumberText.h"

#include <QString>

#include <cmath>

namespace {

bool isDecimalInteger(QStringView text)
{
    // Only one sign is stripped, so "--5" fails on its second sign and "+" alone is empty.
    if (text.startsWith(u'+') || text.startsWith(u'-'))
        text = text.mid(1);
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

constexpr double integerPartLimit = 2147483648.0; // 2^31

} // namespace

std::optional<std::int64_t> NumberText::toInt64(QStringView text)
{
    if (!isDecimalInteger(text))
        return std::nullopt;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 10);
    // False on overflow, so "9223372036854775808" reads as nothing.
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<std::uint64_t> NumberText::toUInt64(QStringView text)
{
    if (!isDecimalInteger(text) || text.startsWith(u'-'))
        return std::nullopt;
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<double> NumberText::toBoundedFloat(QStringView text)
{
    // Qt's conversion tolerates surrounding whitespace, so it is refused here to keep the number
    // the whole text.
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace())
        return std::nullopt;
    bool ok = false;
    const float value = text.toFloat(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) >= integerPartLimit)
        return std::nullopt;
    return static_cast<double>(value);
}

QString NumberText::integerPart(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const double truncated = std::trunc(value);
    // Near the qint64 limit the cast could overflow, so 1e19 is printed from the double instead.
    if (std::fabs(truncated) >= 9.2e18)
        return QString::number(truncated, 'f', 0);
    return QString::number(static_cast<qint64>(truncated));
}
