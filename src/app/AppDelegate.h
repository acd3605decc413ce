#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class AppContext;
class DesktopDocument;
class DesktopPrompts;
class DocumentController;
class QtSoundPlayer;
class QtSpeechEngine;
class SpeakerMan;
class Document;
class DocumentWindow;

// The application: its context (preferences, universal triggers and macros, open worlds), its
// speech and sound, and the world documents open in session windows.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    AppDelegate();
    ~AppDelegate() override;

    // Opens each file in a session window of its own, which connects at once; a file already
    // open comes to the front. A file that does not open is named in a message and on standard
    // error; the others still open. Returns how many are open.
    int openFiles(const QStringList& paths);
    bool openFile(const QString& path);
    // Asks for world documents to open.
    void showOpenDialog();
    // Once every document with unsaved changes has been saved or given up, closes every window
    // without asking its session first, then leaves.
    void quit();

    AppContext& context() { return *m_context; }
    DocumentController& documentController() { return *m_documentController; }
    std::vector<DesktopDocument*> documents() const;

private:
    std::unique_ptr<DocumentWindow> makeWindow(const std::shared_ptr<Document>& document,
                                               const QString& filePath);

    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QtSpeechEngine> m_speechEngine;
    std::unique_ptr<QtSoundPlayer> m_soundPlayer;
    std::unique_ptr<SpeakerMan> m_speakerMan;
    std::unique_ptr<DesktopPrompts> m_prompts;
    // Last: its documents' sessions use everything above.
    std::unique_ptr<DocumentController> m_documentController;
};
