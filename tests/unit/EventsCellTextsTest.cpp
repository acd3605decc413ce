/*
 * Checks the texts that the events table shows for triggers and macros. A trigger row is its name,
 * its type (Input or Output) and its audio cue. A macro row is its name, its key description and
 * its value, and a key that a menu uses gets a "(menu)" mark and a warning. The search texts must
 * hold each part a player can filter by.
 */
#include "state/EventsCellTexts.h"
#include "QtPrinters.h"
#include "TriggerFixtures.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

TEST(EventsCellTexts, ShowATriggerByNameTypeAndAudioCue)
{
    struct Case {
        const char* label;
        Trigger::Fields fields;
        EventsCellTexts::Row row;
    };
    // A default trigger reads as an Output and silent. A sound shows its name, or a null QString
    // when it has none. Speaking the line and speaking the trigger's own text both show as spoken.
    const Case cases[] = {
        {"a new trigger", {}, {u"hp"_s, u"Output"_s, u"silent"_s}},
        {"an input trigger", {.type = TrigType::input}, {u"hp"_s, u"Input"_s, u"silent"_s}},
        {"a sound",
         {.audioType = TrigAudioType::sound, .sound = u"Glass"_s},
         {u"hp"_s, u"Output"_s, u"Glass"_s}},
        {"a sound without a name",
         {.audioType = TrigAudioType::sound},
         {u"hp"_s, u"Output"_s, QString()}},
        {"speaking the line",
         {.audioType = TrigAudioType::speakEvent},
         {u"hp"_s, u"Output"_s, u"spoken"_s}},
        {"speaking its own text",
         {.audioType = TrigAudioType::sayText, .say = u"low"_s},
         {u"hp"_s, u"Output"_s, u"spoken"_s}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        // Every case is named hp, so only the type and cue columns change from one case to the
        // next.
        const auto trigger = triggerFixtures::makeTrigger(u"hp"_s, testCase.fields);
        EXPECT_EQ(EventsCellTexts::triggerRow(*trigger), testCase.row);
    }
}

TEST(EventsCellTexts, ShowAMacroByNameKeyAndValueAndMarkAKeyAMenuTakes)
{
    struct Case {
        const char* label;
        HotKey hotKey;
        const char* key;
        const char* warning; // nullptr: none
    };
    // control-s is taken by a menu and gets both the mark and the warning, while control-g is not
    // taken and shows as is.
    const Case cases[] = {
        {"a function key", HotKey::fromDescription(u"F1"_s), "F1", nullptr},
        {"no key", HotKey(), "", nullptr},
        {"the Save key", HotKey::fromDescription(u"control-s"_s), "control-s (menu)",
         "Hotkey 'control-s' is used by the menu"},
        {"a control key no menu takes", HotKey::fromDescription(u"control-g"_s), "control-g",
         nullptr},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        Macro macro;
        macro.setName(u"peek"_s);
        macro.setValue(u"look"_s);
        macro.setHotKey(testCase.hotKey);
        EXPECT_EQ(EventsCellTexts::macroRow(macro),
                  (EventsCellTexts::Row{u"peek"_s, QString::fromUtf8(testCase.key), u"look"_s}));
        // A null warning in a case means macroKeyWarning must give nullopt.
        const std::optional<QString> expected =
            testCase.warning ? std::optional(QString::fromUtf8(testCase.warning)) : std::nullopt;
        EXPECT_EQ(EventsCellTexts::macroKeyWarning(macro), expected);
    }
}

TEST(EventsCellTexts, SearchTextsHoldWhatAPlayerFiltersBy)
{
    const auto trigger =
        triggerFixtures::makeTrigger(u"You are hungry"_s, {.reply = u"eat bread"_s});
    // Both the reply and the name must be found in the trigger's search text.
    EXPECT_TRUE(EventsCellTexts::triggerSearchText(*trigger).contains(u"eat bread"_s));
    EXPECT_TRUE(EventsCellTexts::triggerSearchText(*trigger).contains(u"You are hungry"_s));

    Macro macro;
    macro.setName(u"peek"_s);
    macro.setValue(u"look"_s);
    macro.setHotKey(HotKey::fromDescription(u"F7"_s));
    for (const QString& part : {u"peek"_s, u"look"_s, u"F7"_s})
        EXPECT_TRUE(EventsCellTexts::macroSearchText(macro).contains(part)) << part.toStdString();
}

} // namespace
