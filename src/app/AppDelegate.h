#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class AppContext;
class DesktopDocument;
class QtSoundPlayer;
class QtSpeechEngine;
class SpeakerMan;

// The application: its context (preferences, universal triggers and macros, open worlds), its
// speech and sound, and the world documents open in session windows.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    AppDelegate();
    ~AppDelegate() override;

    // Opens each file in a session window of its own, which connects at once. A file that does not
    // open is named in a message and on standard error; the others still open. Returns how many
    // opened.
    int openFiles(const QStringList& paths);
    bool openFile(const QString& path);
    // Asks for world documents to open.
    void showOpenDialog();
    // Closes every window without asking its session first, then leaves.
    void quit();

    AppContext& context() { return *m_context; }
    const std::vector<std::unique_ptr<DesktopDocument>>& documents() const { return m_documents; }

private:
    void reportOpenFailure(const QString& path, const QString& reason);
    void forget(DesktopDocument* document);

    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QtSpeechEngine> m_speechEngine;
    std::unique_ptr<QtSoundPlayer> m_soundPlayer;
    std::unique_ptr<SpeakerMan> m_speakerMan;
    std::vector<std::unique_ptr<DesktopDocument>> m_documents;
};
