/*
 * Tests how a typed line becomes an outgoing command: the bytes to send, the text to echo and the
 * dump request.
 */
#include "worldDocument/connection/OutgoingCommand.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

TEST(OutgoingCommandTest, AddsALineFeedAndEchoesByTheWorldsFlags)
{
    struct Case {
        WorldFlags flags;
        std::optional<QString> echo;
    };
    // The line's own spaces are kept and a line feed is added; echoCmds echoes the whole line,
    // echoCR alone echoes only the line feed, and with both set the whole line is echoed.
    const Case cases[] = {
        {WorldFlags{}, std::nullopt},
        {WorldFlags{WorldFlags::echoCmds}, QStringLiteral(" kill \n")},
        {WorldFlags{WorldFlags::echoCR}, QStringLiteral("\n")},
        {WorldFlags{WorldFlags::echoCmds, WorldFlags::echoCR}, QStringLiteral(" kill \n")},
    };
    for (const Case& testCase : cases) {
        const OutgoingCommand command =
            OutgoingCommand::of(QStringLiteral(" kill "), testCase.flags);
        EXPECT_FALSE(command.isDumpRequest);
        EXPECT_EQ(command.bytes, " kill \n");
        EXPECT_EQ(command.echo, testCase.echo);
    }
    // Bytes are UTF-8, so é becomes two bytes before the line feed.
    EXPECT_EQ(OutgoingCommand::of(QString::fromUtf8("café"), {}).bytes, "caf\xc3\xa9\n");
}

TEST(OutgoingCommandTest, DumpRequestsSendAndEchoNothing)
{
    const OutgoingCommand dump =
        OutgoingCommand::of(QStringLiteral("##dump"), WorldFlags{WorldFlags::echoCmds});
    EXPECT_TRUE(dump.isDumpRequest);
    EXPECT_TRUE(dump.bytes.isEmpty());
    EXPECT_FALSE(dump.echo);
    // Only the exact text ##dump is a dump request; a trailing space makes it an ordinary command.
    EXPECT_FALSE(OutgoingCommand::of(QStringLiteral("##dump "), {}).isDumpRequest);
}

} // namespace
