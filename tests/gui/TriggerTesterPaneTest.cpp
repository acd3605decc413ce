/*
 * Checks that the trigger tester pane runs the selected trigger against a typed line and shows the
 * result as text. The fixture loads two triggers into a store without undo, selects the first and
 * shows the pane; tests type into "testLine" and read "testResult". The result must follow the
 * typed text, the selection and edits to the trigger.
 */
#include "AccessibleNames.h"
#include "TriggerFixtures.h"
#include "views/eventsWindow/TriggerTesterViewController.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace triggerFixtures;
using namespace Qt::StringLiterals;

namespace {

class TriggerTesterPane : public testing::Test {
protected:
    // The member initialisers run before this body, so orc and troll exist when they are
    // dispatched.
    TriggerTesterPane()
    {
        store.initialDispatch();
        store.dispatch(SetTriggersAction{{orc, troll}});
        store.dispatch(SelectTriggerAction{0});
        pane.setStore(&store);
        pane.show();
    }

    QLineEdit& testLine() { return *pane.findChild<QLineEdit*>(u"testLine"_s); }
    QString result() { return pane.findChild<QPlainTextEdit*>(u"testResult"_s)->toPlainText(); }

    ReactionsStore store{reactionsReducer};
    std::shared_ptr<Trigger> orc =
        makeTrigger(u"orc"_s, {.appearance = TrigAppearance::dontUseStyle, .reply = u"flee"_s});
    // A trigger on "troll" that does not match the tester's orc line.
    std::shared_ptr<Trigger> troll = makeTrigger(u"troll"_s, {.appearance = TrigAppearance::gag});
    TriggerTesterViewController pane;
};

TEST_F(TriggerTesterPane, TellsWhatTheSelectedTriggerDoesWithTheLineAsItIsTyped)
{
    QTest::keyClicks(&testLine(), u"An orc attacks"_s);
    EXPECT_EQ(result(), u"Matched\nLine: An orc attacks\nReply: flee\nAudio cue: silent"_s);

    store.dispatch(SelectTriggerAction{1});
    EXPECT_TRUE(result().startsWith(u"No match\n"_s)) << result().toStdString();
}

TEST_F(TriggerTesterPane, ShowsAnEditOfTheTriggerAtOnce)
{
    QTest::keyClicks(&testLine(), u"An orc attacks"_s);

    // The reply is changed through the store only; the line is not typed again.
    store.dispatch(TriggerAction{orc->objectID(), TriggerAction::SetReplyText{u"fight"_s}});

    EXPECT_TRUE(result().contains(u"Reply: fight"_s)) << result().toStdString();
}

TEST_F(TriggerTesterPane, WithoutASelectedTriggerItIsDisabled)
{
    store.dispatch(SelectTriggerAction{std::nullopt});

    EXPECT_FALSE(testLine().isEnabled());
    EXPECT_TRUE(result().isEmpty());
}

TEST_F(TriggerTesterPane, EveryControlHasAnAccessibleName)
{
    EXPECT_EQ(focusableWithoutAccessibleName(pane), QStringList());
}

} // namespace
