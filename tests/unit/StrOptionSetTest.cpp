/*
 * Checks how flag sets turn into '+'-joined name strings and how such strings are read back.
 * Writing lists the names of set bits in the table's order. Reading keeps only exact names and
 * ignores the rest. A round trip over sampled raw values checks that reading a written string
 * gives an equal set.
 */
#include "QtPrinters.h"
#include "model/PrefsFlags.h"
#include "model/TrigFace.h"
#include "model/TrigFlags.h"
#include "model/WorldFlags.h"

#include <gtest/gtest.h>

namespace {

TEST(StrOptionSet, WritesTheNamesOfSetBitsInTableOrder)
{
    // echoCR is listed first but written second, so the written order comes from the table and not
    // from the constructor's list.
    EXPECT_EQ(WorldFlags({WorldFlags::echoCR, WorldFlags::ansi}).flagString(), "ansi+echoCR");
    EXPECT_EQ(WorldFlags().flagString(), "");
    // 0x10 has no name and is dropped.
    EXPECT_EQ(TrigFlags(0x30).flagString(), "gag");
    EXPECT_EQ(TrigFace(0xC2).flagString(), "bold+foreColor+backColor");
    EXPECT_EQ(PrefsFlags(0x82).flagString(), "startupPicker+useKeypad");
}

struct ReadCase {
    const char* text;
    std::uint64_t expected;
};

class TrigFlagsReading : public testing::TestWithParam<ReadCase> {};

TEST_P(TrigFlagsReading, ReadsExactNamesAndIgnoresTheRest)
{
    EXPECT_EQ(TrigFlags::fromFlagString(QString::fromUtf8(GetParam().text)).rawValue(),
              GetParam().expected);
}

// GAG and " gag" both give 0, so names are matched case-sensitively and are not trimmed. A
// repeated or empty part adds nothing, and an unknown part such as nonsense is skipped while the
// names around it still count.
INSTANTIATE_TEST_SUITE_P(Cases, TrigFlagsReading,
                         testing::Values(ReadCase{"matchExactly+useSubsitution", 0x401},
                                         ReadCase{"", 0x0}, ReadCase{"GAG", 0x0},
                                         ReadCase{"gag+gag", 0x20}, ReadCase{"gag++", 0x20},
                                         ReadCase{" gag", 0x0},
                                         ReadCase{"useRegex+nonsense+disabled", 0x808}));

TEST(StrOptionSet, MisspelledSubstitutionIsWrittenCorrectly)
{
    EXPECT_EQ(TrigFlags::fromFlagString(QStringLiteral("matchExactly+useSubsitution")).flagString(),
              "matchExactly+useSubstitution");
}

TEST(StrOptionSet, UnknownNameAfterKnownOneKeepsTheKnownBit)
{
    EXPECT_EQ(WorldFlags::fromFlagString(QStringLiteral("ansi+bogus")).rawValue(), 0x1u);
}

TEST(StrOptionSet, EveryWrittenSetReadsBack)
{
    // Stepping by 0x15 tries 1561 values, from 0 to 32760, out of the 32768 below 0x8000.
    for (std::uint64_t raw = 0; raw < 0x8000; raw += 0x15) {
        const PrefsFlags flags(raw);
        EXPECT_EQ(PrefsFlags::fromFlagString(flags.flagString()), flags) << raw;
    }
}

} // namespace
