#pragma once

#include "output/OutputPipeline.h"
#include "output/SessionLog.h"
#include "worldDocument/connection/ConnectionStatus.h"
#include "worldDocument/connection/Session.h"
#include "worldDocument/connection/SessionHandler.h"
#include "worldDocument/connection/SessionServices.h"

#include <QString>

#include <cstdint>

class Document;
class OutputSink;
class TextSpeaker;

// A world document's live session with everything it feeds: each chunk goes through the output
// pipeline to a sink (the desktop's output view, or the headless client), into the session log
// and to continuous speech; the world's own triggers follow the document's store. The desktop
// document and the headless client both run their sessions through it, so they behave alike.
class WorldSession : private SessionHandler {
public:
    // The owner's side: the window switches its panes on the status. The session's own error
    // messages go to the output like any other text, unless the owner shows them itself (the
    // headless client writes them to standard error).
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void statusChanged(ConnectionStatus status) = 0;
        // True when the owner has shown the message, so the output leaves it out.
        virtual bool showsError(const QString& text) = 0;

    protected:
        Listener() = default;
        Listener(const Listener&) = default;
        Listener& operator=(const Listener&) = default;
    };

    // None of them is owned; the document, the sink, the listener and the services outlive the
    // session. `speaker` speaks the output when the preferences ask for continuous speech.
    WorldSession(Document& document, OutputSink& sink, Listener& listener,
                 SessionServices services = {}, TextSpeaker* speaker = nullptr);
    ~WorldSession() override;

    WorldSession(const WorldSession&) = delete;
    WorldSession& operator=(const WorldSession&) = delete;

    Session& session() { return m_session; }
    OutputPipeline& output() { return m_output; }
    SessionLog& log() { return m_log; }

    // The world's settings were applied: the style sheet, the ANSI and HTML switches and the
    // log follow them. Done once at creation.
    void applyWorldSettings();

private:
    void statusChanged(ConnectionStatus status) override;
    void printText(const QString& text, bool isError) override;
    void printLineEndRest(const QString& text) override;
    void dumpOutput() override;

    void followWorldTriggers();
    void useContinuousSpeech(const SessionServices& services, TextSpeaker* speaker);

    Document& m_document;
    Listener& m_listener;
    SessionLog m_log;
    OutputPipeline m_output;
    Session m_session;
    std::uint64_t m_triggersSubscription = 0;
};
