#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <span>

// One named bit of a flag set, as it appears in the "FLAGS" attributes of the files.
struct FlagName {
    std::uint64_t bit;
    const char16_t* name;
};

// A set of named bits in one integer whose text form is the names of the set bits, in the
// table's order, joined by "+". Derived supplies `Flag` (its bits) and `writingTable()`, and may
// hide `readingAliases()` with further spellings that are read but never written.
template <typename Derived>
class StrOptionSet {
public:
    constexpr StrOptionSet() = default;
    constexpr explicit StrOptionSet(std::uint64_t rawValue)
        : m_rawValue(rawValue)
    {}

    constexpr std::uint64_t rawValue() const { return m_rawValue; }
    constexpr bool isEmpty() const { return m_rawValue == 0; }
    constexpr bool contains(std::uint64_t bits) const { return (m_rawValue & bits) == bits; }

    constexpr void insert(std::uint64_t bits) { m_rawValue |= bits; }
    constexpr void remove(std::uint64_t bits) { m_rawValue &= ~bits; }
    constexpr void setBits(std::uint64_t bits, bool on)
    {
        if (on)
            insert(bits);
        else
            remove(bits);
    }

    constexpr friend bool operator==(StrOptionSet a, StrOptionSet b) = default;

    static std::span<const FlagName> readingAliases() { return {}; }

    // Names of the set bits in table order, joined by "+"; bits without a name are dropped.
    QString flagString() const
    {
        QStringList names;
        for (const FlagName& flag : Derived::writingTable()) {
            if (contains(flag.bit))
                names.append(QString::fromUtf16(flag.name));
        }
        return names.join(u'+');
    }

    // Never fails: pieces that name no bit (an empty piece included) are ignored.
    static Derived fromFlagString(const QString& text)
    {
        Derived set;
        for (const QString& piece : text.split(u'+'))
            set.insert(bitNamed(piece));
        return set;
    }

private:
    static std::uint64_t bitNamed(QStringView name)
    {
        for (const auto& table : {Derived::writingTable(), Derived::readingAliases()}) {
            for (const FlagName& flag : table) {
                if (name == QStringView(flag.name))
                    return flag.bit;
            }
        }
        return 0;
    }

    std::uint64_t m_rawValue = 0;
};
