/*
 * Tests the publisher that compiles trigger records into snapshots and keeps them current.
 * setTriggers gives it the list, and editing a listed record emits snapshotOutdated. After that,
 * snapshot() returns a snapshot that reflects the edits, while snapshots taken earlier keep their
 * old behaviour. The last test matches on a worker thread against published snapshots while the
 * main thread edits the records.
 */
#include "reactions/TriggerSnapshotPublisher.h"
#include "QtPrinters.h"
#include "TriggerFixtures.h"
#include "reactions/TriggerPasses.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

using namespace triggerFixtures;
using namespace Qt::StringLiterals;

namespace {

// Runs only a world snapshot, with no universal one, and keeps just the output line.
QString processed(const std::shared_ptr<const TriggerSnapshot>& snapshot, const QString& text)
{
    return TriggerPasses(nullptr, snapshot).processServerLine(text).text;
}

// Before the edits both gags remove their words, so "orc goblin troll" becomes " goblin ". After
// orc is renamed goblin and set to dontUseStyle, only troll is gagged, and the goblin match leaves
// the text as it is.
TEST(TriggerSnapshotPublisher, FollowsEditsAndLeavesEarlierSnapshotsAsTheyWere)
{
    const auto orc = makeTrigger(u"orc"_s, {.appearance = TrigAppearance::gag});
    const auto troll = makeTrigger(u"troll"_s, {.appearance = TrigAppearance::gag});
    TriggerSnapshotPublisher publisher;
    QSignalSpy outdated(&publisher, &TriggerSnapshotPublisher::snapshotOutdated);
    publisher.setTriggers({orc, troll});
    const auto before = publisher.snapshot();

    orc->setName(u"goblin"_s);
    orc->setAppearance(TrigAppearance::dontUseStyle);
    const auto after = publisher.snapshot();

    EXPECT_EQ(outdated.count(), 2); // the list, then one for the burst of edits
    EXPECT_EQ(processed(before, u"orc goblin troll"_s), u" goblin "_s);
    EXPECT_EQ(processed(after, u"orc goblin troll"_s), u"orc goblin "_s);
    // Only the edited trigger was compiled again.
    EXPECT_NE(after->triggers()[0], before->triggers()[0]);
    EXPECT_EQ(after->triggers()[1], before->triggers()[1]);
}

// Replacing the list stops the publisher from following orc. Renaming orc emits nothing, the same
// snapshot object comes back, and that snapshot gags only troll.
TEST(TriggerSnapshotPublisher, FollowsTheListAndStopsFollowingTriggersTakenOut)
{
    const auto orc = makeTrigger(u"orc"_s, {.appearance = TrigAppearance::gag});
    const auto troll = makeTrigger(u"troll"_s, {.appearance = TrigAppearance::gag});
    TriggerSnapshotPublisher publisher;
    publisher.setTriggers({orc});
    publisher.setTriggers({troll});
    const auto snapshot = publisher.snapshot();
    QSignalSpy outdated(&publisher, &TriggerSnapshotPublisher::snapshotOutdated);

    orc->setName(u"gnome"_s);

    EXPECT_EQ(outdated.count(), 0);
    EXPECT_EQ(publisher.snapshot(), snapshot);
    EXPECT_EQ(processed(snapshot, u"orc troll"_s), u"orc "_s);
}

// The session's worker matches lines against the latest snapshot while the main thread edits
// the records and publishes new snapshots. Run under ThreadSanitizer, this shows that the two
// never share anything mutable.
TEST(TriggerSnapshotThreads, WorkerMatchesWhileTheMainThreadEdits)
{
    const auto hit = makeTrigger(u"(\\w+) hits you"_s, {.audioType = TrigAudioType::speakEvent,
                                                        .specifier = TrigSpecifier::useRegex,
                                                        .reply = u"flee"_s});
    const auto gag = makeTrigger(u"spam"_s, {.appearance = TrigAppearance::gag});
    TriggerSnapshotPublisher publisher;
    publisher.setTriggers({hit, gag});

    std::mutex latestMutex;
    std::shared_ptr<const TriggerSnapshot> latest = publisher.snapshot();
    std::atomic<bool> done = false;
    std::atomic<int> speechCues = 0;

    // The worker copies the shared pointer under the mutex and matches outside it, so each line
    // runs against one whole snapshot.
    std::thread worker([&] {
        while (!done) {
            std::shared_ptr<const TriggerSnapshot> snapshot;
            {
                const std::lock_guard lock(latestMutex);
                snapshot = latest;
            }
            const auto result =
                TriggerPasses(nullptr, snapshot).processServerLine(u"The orc hits you. spam\r\n"_s);
            for (const TriggerEffect& effect : result.effects)
                if (const auto* cue = std::get_if<AudioCue>(&effect);
                    cue && cue->matchedText.endsWith(u"hits you"_s))
                    ++speechCues;
        }
    });

    // The gag's name alternates. On an even edit it is orc, and the gag pass turns the line into
    // "The  hits you. spam", where the regex finds no word followed by a single space before "hits
    // you", so no cue comes. The last edit, 199, is odd and leaves the gag on spam, so the latest
    // snapshot gives cues.
    for (int edit = 0; edit < 200; ++edit) {
        hit->setReply(QStringLiteral("flee %1").arg(edit));
        gag->setName(edit % 2 ? u"spam"_s : u"orc"_s);
        const auto snapshot = publisher.snapshot();
        const std::lock_guard lock(latestMutex);
        latest = snapshot;
    }
    // Waiting for a cue makes sure the worker has matched at least one line before it is told to
    // stop.
    while (speechCues == 0)
        std::this_thread::yield();
    done = true;
    worker.join();

    EXPECT_GT(speechCues.load(), 0);
}

} // namespace
