/*
 * Wires one document's connection to its output, log, speech and reactions, and keeps them in step
 * with the connection's status. The constructor builds the pipeline and both trigger publishers,
 * follows the document's own lists and applies the world's settings. connectAndRun adds the
 * universal lists and the WorldMan listing, and a DisconnectComplete status takes both away again.
 * The inner Session reports back through the SessionHandler overrides, which send text to the
 * pipeline and status to the listener. Trigger lists reach the worker as snapshots: pushed
 * directly when connecting, and by queued signal after edits.
 */
#include "worldDocument/WorldSession.h"

#include "model/LineEnds.h"
#include "output/OutputPipeline.h"
#include "output/SessionLog.h"
#include "reactions/MacroKeys.h"
#include "reactions/TriggerSnapshotPublisher.h"
#include "reactions/speech/AudioCuePlayer.h"
#include "state/AppContext.h"
#include "worldDocument/Document.h"
#include "worldDocument/connection/Session.h"

#include <QObject>

#include <algorithm>
#include <utility>

WorldSession::WorldSession(Document& document, OutputSink& sink, Listener& listener,
                           SessionServices services, TextSpeaker* speaker)
    : m_document(document)
    , m_listener(listener)
    , m_services(services)
    , m_log(std::make_unique<SessionLog>())
    , m_output(std::make_unique<OutputPipeline>(sink))
    , m_universalTriggers(std::make_unique<TriggerSnapshotPublisher>())
    , m_worldTriggers(std::make_unique<TriggerSnapshotPublisher>())
    , m_session(std::make_unique<Session>(document.world(), static_cast<SessionHandler&>(*this)))
{
    // Queued, so that a burst of edits gives the worker one snapshot.
    QObject::connect(
        m_universalTriggers.get(), &TriggerSnapshotPublisher::snapshotOutdated, m_session.get(),
        [this] { m_session->setUniversalTriggers(m_universalTriggers->snapshot()); },
        Qt::QueuedConnection);
    QObject::connect(
        m_worldTriggers.get(), &TriggerSnapshotPublisher::snapshotOutdated, m_session.get(),
        [this] { m_session->setWorldTriggers(m_worldTriggers->snapshot()); }, Qt::QueuedConnection);

    // The stored callback is taken out before it runs, so it fires once per whenSendBacklogDrains
    // call. A callback that registers a new one is not wiped by its own call.
    QObject::connect(m_session.get(), &Session::sendBacklogDrained, m_session.get(), [this] {
        if (m_sendBacklogDrained)
            std::exchange(m_sendBacklogDrained, nullptr)();
    });

    m_output->setLog(m_log.get());
    useContinuousSpeech(speaker);
    followWorldReactions();
    applyWorldSettings();
}

WorldSession::~WorldSession()
{
    // The session is reset explicitly and first, so it stops reporting before the universal
    // subscription, the WorldMan listing and the store subscriptions are undone below.
    m_session.reset();
    stopFollowingUniversalReactions();
    removeWorldFromWorldMan();
    m_document.store().unsubscribe(m_worldTriggersSubscription);
    m_document.store().unsubscribe(m_worldMacrosSubscription);
}

ConnectionStatus WorldSession::status() const
{
    return m_session->status();
}

QString WorldSession::disconnectReason() const
{
    return m_session->disconnectReason();
}

void WorldSession::connectAndRun()
{
    // Both helpers return early when already done, so connecting again after a disconnect adds no
    // second subscription or listing.
    followUniversalReactions();
    addWorldToWorldMan();
    // The worker has the current triggers before it reads the first byte.
    m_session->setUniversalTriggers(m_universalTriggers->snapshot());
    m_session->setWorldTriggers(m_worldTriggers->snapshot());
    m_session->connectAndRun();
}

void WorldSession::close()
{
    m_session->close();
}

void WorldSession::sendCommand(const QString& text)
{
    m_session->sendCommand(text);
}

bool WorldSession::sendBacklogIsFull() const
{
    return m_session->sendBacklogIsFull();
}

void WorldSession::whenSendBacklogDrains(std::function<void()> drained)
{
    // A new callback replaces any one still waiting; only the latest is called.
    m_sendBacklogDrained = std::move(drained);
    m_session->noticeWhenSendBacklogDrains();
}

void WorldSession::applyWorldSettings()
{
    const std::shared_ptr<World>& world = m_document.world();
    // Pointers are compared, so a settings change that kept the same World object skips this. A
    // replaced World is relisted in WorldMan only if the old one was listed, so a disconnected
    // session stays unlisted.
    if (m_session->world() != world) {
        const bool wasInWorldMan = m_worldInWorldMan != nullptr;
        removeWorldFromWorldMan();
        m_session->setWorld(world);
        if (wasInWorldMan)
            addWorldToWorldMan();
    }
    // Style and logging are applied on every call, whether or not the World object changed.
    m_output->setStyle(*world);
    m_log->setLogging(*world);
}

bool WorldSession::handleMacroKey(const HotKey& pressed)
{
    // Universal macros are tried first, so a key bound in both lists fires only the universal one.
    // While disconnected the universal list is empty, and only the world's macros can fire.
    for (const auto* macros : {&m_universalMacros, &m_worldMacros}) {
        if (const auto macro = MacroKeys::firingMacro(pressed, *macros)) {
            m_session->sendRaw(MacroKeys::sentText(macro->value()));
            return true;
        }
    }
    return false;
}

void WorldSession::sendRaw(const QString& text)
{
    m_session->sendRaw(text);
}

void WorldSession::sendTypedCommand(const QString& command)
{
    m_session->sendTypedCommand(command);
}

void WorldSession::statusChanged(ConnectionStatus status)
{
    // The lists are dropped before the listener hears of the status, so whatever it does on
    // DisconnectComplete already finds the world unlisted and the universal reactions off.
    if (status == ConnectionStatus::DisconnectComplete) {
        stopFollowingUniversalReactions();
        removeWorldFromWorldMan();
    }
    m_listener.statusChanged(status);
}

void WorldSession::printText(const QString& text, bool isError)
{
    // An error the listener shows itself never reaches the output. Otherwise an error such as
    // "connection refused" goes out as "connection refused\n", while server text is passed
    // unchanged.
    if (isError && m_listener.showsError(text))
        return;
    // The session's own messages come one after another ("stream error occurred", then why), so
    // each ends its line; the server's next text starts a line of its own.
    m_output->output(isError && !LineEnds::endsWithOne(text) ? text + u'\n' : text);
}

void WorldSession::printLineEndRest(const QString& text)
{
    m_output->outputLineEndRest(text);
}

void WorldSession::dumpOutput()
{
    m_output->requestDump();
}

void WorldSession::playAudioCue(const AudioCue& cue)
{
    // Without an audio player cues are dropped. Without a context both mute flags are false, so
    // cues play unmuted.
    if (!m_services.audio)
        return;
    const AppContext* context = m_services.context;
    m_services.audio->playAudioCue(cue, context && context->muteSound(),
                                   context && context->muteSpeaking());
}

// Every list the document's store delivers applies from the next line on; edits inside a trigger
// are followed by the publisher.
void WorldSession::followWorldReactions()
{
    Document::ReactionsStore& store = m_document.store();
    // The ids are kept for the destructor's unsubscribe. The world's own lists are followed from
    // creation on, connected or not.
    m_worldTriggersSubscription =
        store.subscribe([](const ReactionsState& state) { return state.triggerList.items; },
                        [this](const std::vector<std::shared_ptr<Trigger>>& triggers) {
                            m_worldTriggers->setTriggers(triggers);
                        });
    m_worldMacrosSubscription = store.subscribe(
        [](const ReactionsState& state) { return state.macroList.items; },
        [this](const std::vector<std::shared_ptr<Macro>>& macros) { m_worldMacros = macros; });
}

// The universal lists apply only while connected, as the application may edit them meanwhile.
void WorldSession::followUniversalReactions()
{
    // Without a context there is no universal store, and an existing subscription is kept rather
    // than doubled.
    if (!m_services.context || m_universalSubscription)
        return;
    m_universalSubscription = m_services.context->universalReactionsStore().subscribe(
        [this](const ReactionsState& state) {
            m_universalMacros = state.macroList.items;
            m_universalTriggers->setTriggers(state.triggerList.items);
        });
}

void WorldSession::stopFollowingUniversalReactions()
{
    if (!m_services.context || !m_universalSubscription)
        return;
    // Both lists are emptied after unsubscribing, so the last universal triggers and macros stop
    // applying while disconnected.
    m_services.context->universalReactionsStore().unsubscribe(*m_universalSubscription);
    m_universalSubscription.reset();
    m_universalMacros.clear();
    m_universalTriggers->setTriggers({});
}

void WorldSession::addWorldToWorldMan()
{
    if (!m_services.context || m_worldInWorldMan)
        return;
    // The listed pointer is remembered, so removal erases this very World even after the
    // document's world has been replaced.
    m_worldInWorldMan = m_document.world();
    m_services.context->worldMan().objects.push_back(m_worldInWorldMan);
}

void WorldSession::removeWorldFromWorldMan()
{
    if (!m_services.context || !m_worldInWorldMan)
        return;
    auto& worlds = m_services.context->worldMan().objects;
    // Only the first matching entry is erased. A missing entry is tolerated, and the pointer is
    // dropped either way.
    if (const auto found = std::find(worlds.begin(), worlds.end(), m_worldInWorldMan);
        found != worlds.end())
        worlds.erase(found);
    m_worldInWorldMan.reset();
}

void WorldSession::useContinuousSpeech(TextSpeaker* speaker)
{
    AppContext* context = m_services.context;
    // Without a context or a speaker the output gets no continuous speech.
    if (!context || !speaker)
        return;
    // The getters read the preferences when called rather than now, so later changes to the switch
    // or the voice are picked up. They hold the context pointer.
    m_output->setContinuousSpeech({speaker,
                                   [context] { return context->prefs().continuousSpeechEnabled(); },
                                   [context] { return context->prefs().continuousSpeechVoice(); }});
}
