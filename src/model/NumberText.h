#pragma once

#include <QStringView>

#include <cstdint>
#include <limits>
#include <optional>

// Strict readers for the numbers stored in attribute values. A text that is not wholly a number,
// or a number the field cannot hold, reads as nothing, so the caller keeps the field's value.
class NumberText {
public:
    // An optional sign and decimal digits only: no spaces, no fraction, no exponent.
    static std::optional<std::int64_t> toInt64(QStringView text);
    static std::optional<std::uint64_t> toUInt64(QStringView text);

    template <typename Integer>
    static std::optional<Integer> toInteger(QStringView text)
    {
        if constexpr (std::numeric_limits<Integer>::is_signed) {
            const auto wide = toInt64(text);
            if (!wide || *wide < std::numeric_limits<Integer>::min() ||
                *wide > std::numeric_limits<Integer>::max())
                return std::nullopt;
            return static_cast<Integer>(*wide);
        } else {
            const auto wide = toUInt64(text);
            if (!wide || *wide > std::numeric_limits<Integer>::max())
                return std::nullopt;
            return static_cast<Integer>(*wide);
        }
    }

    // A single-precision decimal number that is the whole text, widened to double. Infinities,
    // NaN and values whose integer part would not fit in 32 bits are refused: sizes and positions
    // are written back by their integer part.
    static std::optional<double> toBoundedFloat(QStringView text);

    // The integer part of a value, in decimal (10.5 gives "10", -0.5 gives "0").
    static QString integerPart(double value);
};
