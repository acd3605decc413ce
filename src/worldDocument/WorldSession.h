#pragma once

#include "worldDocument/CommandTarget.h"
#include "worldDocument/SessionServices.h"
#include "worldDocument/connection/ConnectionStatus.h"
#include "worldDocument/connection/SessionHandler.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Document;
class World;
class Macro;
class OutputPipeline;
class OutputSink;
class Session;
class SessionLog;
class TextSpeaker;
class TriggerSnapshotPublisher;

// A world document's live session with everything it feeds and follows; a session window and the
// headless client talk to this one object. Each chunk goes through the output pipeline to a sink
// (the desktop's output view, or the headless client), into the session log and to continuous
// speech. While connected, the world is listed among the application's open worlds and the
// universal triggers and macros apply before the world's own; both lists follow their stores,
// edits inside a trigger included. Audio cues play as the application's mute switches allow.
class WorldSession : public CommandTarget, private SessionHandler {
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

    ConnectionStatus status() const;
    // Why the last connection ended (Session::disconnectReason), for the window to show.
    QString disconnectReason() const;
    OutputPipeline& output() { return *m_output; }
    SessionLog& log() { return *m_log; }

    void connectAndRun();
    // Harmless any number of times.
    void close();
    // One command line: "##dump", or the text with a line feed, echoed as the world's flags say.
    void sendCommand(const QString& text);
    // Whether the server is behind with what was sent to it. A sender that can wait (the
    // headless client's standard input) stops until `drained` is called back, once the backlog
    // is no longer full: at once when it is not full.
    bool sendBacklogIsFull() const;
    void whenSendBacklogDrains(std::function<void()> drained);

    // The document's world, or its settings, changed: the connection, the style sheet, the ANSI
    // and HTML switches and the log follow it. Done once at creation.
    void applyWorldSettings();

    // The input pane's side.
    // A macro's value goes out as a command line (see MacroKeys::sentText), without echo.
    bool handleMacroKey(const HotKey& pressed) override;
    void sendRaw(const QString& text) override;
    void sendTypedCommand(const QString& command) override;

private:
    void statusChanged(ConnectionStatus status) override;
    void printText(const QString& text, bool isError) override;
    void printLineEndRest(const QString& text) override;
    void dumpOutput() override;
    void playAudioCue(const AudioCue& cue) override;

    void followWorldReactions();
    void followUniversalReactions();
    void stopFollowingUniversalReactions();
    void addWorldToWorldMan();
    void removeWorldFromWorldMan();
    void useContinuousSpeech(TextSpeaker* speaker);

    Document& m_document;
    Listener& m_listener;
    SessionServices m_services;
    std::unique_ptr<SessionLog> m_log;
    std::unique_ptr<OutputPipeline> m_output;
    std::unique_ptr<TriggerSnapshotPublisher> m_universalTriggers;
    std::unique_ptr<TriggerSnapshotPublisher> m_worldTriggers;
    std::vector<std::shared_ptr<Macro>> m_universalMacros;
    std::vector<std::shared_ptr<Macro>> m_worldMacros;
    std::uint64_t m_worldTriggersSubscription = 0;
    std::uint64_t m_worldMacrosSubscription = 0;
    std::optional<std::uint64_t> m_universalSubscription;
    std::shared_ptr<World> m_worldInWorldMan;
    std::function<void()> m_sendBacklogDrained;
    // Last, so that it closes before anything it reports to is gone.
    std::unique_ptr<Session> m_session;
};
