#include "worldDocument/WorldSession.h"

#include "state/AppContext.h"
#include "worldDocument/Document.h"

WorldSession::WorldSession(Document& document, OutputSink& sink, Listener& listener,
                           SessionServices services, TextSpeaker* speaker)
    : m_document(document)
    , m_listener(listener)
    , m_output(sink)
    , m_session(document.world(), *this, services)
{
    m_output.setLog(&m_log);
    useContinuousSpeech(services, speaker);
    followWorldTriggers();
    applyWorldSettings();
}

WorldSession::~WorldSession()
{
    m_document.store().unsubscribe(m_triggersSubscription);
}

void WorldSession::applyWorldSettings()
{
    const World& world = *m_document.world();
    m_output.setStyle(world);
    m_log.setLogging(world);
}

// Every trigger list the document's store delivers reaches the session's worker as a new
// snapshot; edits inside a trigger are followed by the session itself.
void WorldSession::followWorldTriggers()
{
    m_triggersSubscription = m_document.store().subscribe(
        [](const ReactionsState& state) { return state.triggerList.items; },
        [this](const std::vector<std::shared_ptr<Trigger>>& triggers) {
            m_session.setWorldTriggers(triggers);
        });
}

void WorldSession::useContinuousSpeech(const SessionServices& services, TextSpeaker* speaker)
{
    AppContext* context = services.context;
    if (!context || !speaker)
        return;
    m_output.setContinuousSpeech({speaker,
                                  [context] { return context->prefs().continuousSpeechEnabled(); },
                                  [context] { return context->prefs().continuousSpeechVoice(); }});
}

void WorldSession::statusChanged(ConnectionStatus status)
{
    m_listener.statusChanged(status);
}

void WorldSession::printText(const QString& text, bool isError)
{
    if (isError && m_listener.showsError(text))
        return;
    m_output.output(text);
}

void WorldSession::printLineEndRest(const QString& text)
{
    m_output.outputLineEndRest(text);
}

void WorldSession::dumpOutput()
{
    m_output.requestDump();
}
