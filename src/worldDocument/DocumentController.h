#pragma once

#include "worldDocument/DocumentPrompts.h"
#include "worldDocument/DocumentWindow.h"
#include "worldDocument/OpenWorld.h"
#include "worldDocument/RecentDocuments.h"
#include "worldDocument/SessionServices.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class Document;
class TextSpeaker;
class World;

// The open world documents: opening (once per file), untitled documents, saving, the two file
// types, the modified marker, and what happens to unsaved changes at close and quit.
//
// A ".world" file is the current type: it saves itself in place shortly after each edit. Any
// other file is the legacy type: it opens the same way, but is saved only as a ".world" file, so
// its Save asks for a new name. A read-only document (a version 1 file, whatever its name) is
// saved the same way: never in place, its Save asks for a name. A file that did not read as a world
// document opens as a world at its defaults, marked modified and never written over: only Save As
// saves it.
class DocumentController : public QObject {
    Q_OBJECT

public:
    static constexpr QStringView fileSuffix = u".world";
    static constexpr QStringView mimeType = u"application/x-quorlan-world";
    static constexpr std::chrono::milliseconds defaultAutosaveDelay{1000};

    // Makes the window of an open world.
    using WindowFactory = std::function<std::unique_ptr<DocumentWindow>(OpenWorld& world)>;

    // Each world opened gets `services` and `speaker` for its session; neither is owned.
    DocumentController(DocumentPrompts& prompts, WindowFactory makeWindow,
                       SessionServices services = {}, TextSpeaker* speaker = nullptr,
                       QObject* parent = nullptr);
    ~DocumentController() override;

    static bool isLegacyPath(const QString& path);

    // Each file in a window of its own; a file already open comes to the front instead. A file
    // that does not open is reported and the others still open. Returns how many are open.
    int openFiles(const QStringList& paths);
    bool openFile(const QString& path);
    // A new document of the current type for `world` (the same object), named "Untitled",
    // "Untitled 2", … until it is saved.
    Document* openUntitled(std::shared_ptr<World> world);

    // Save asks for a name when the document has no file of the current type to save in.
    bool save(Document* document);
    bool saveAs(Document* document);
    // An untitled current-type copy, whatever the original's type.
    Document* duplicate(Document* document);
    // Reads the file again, dropping the changes since.
    bool revertToSaved(Document* document);

    // Whether the document may close now: a document with changes that cannot be saved in place
    // asks Save, Don't Save or Cancel.
    bool shouldClose(Document* document);
    // Asks that of every open document; false when one of them cancelled.
    bool shouldQuit();
    // Its window has closed: the document goes.
    void documentClosed(Document* document);

    QStringList recentFiles() const { return m_recent.paths(); }
    void clearRecentFiles();

    void setAutosaveDelay(std::chrono::milliseconds delay) { m_autosaveDelay = delay; }

    std::vector<Document*> documents() const;
    std::vector<OpenWorld*> openWorlds() const;
    OpenWorld* openWorld(Document* document) const;
    DocumentWindow* window(Document* document) const;

signals:
    void recentFilesChanged();

private:
    struct Entry;

    Entry* entryOf(const Document* document) const;
    Entry* entryWithFile(const QString& path) const;
    Document* adopt(std::shared_ptr<Document> document, OpenWorld::File file);
    QString freeUntitledName(const QString& base) const;
    QString suggestedSavePath(const OpenWorld& world) const;
    bool writeTo(Entry& entry, const QString& path);
    void documentChanged(Entry& entry);
    void autosave(Entry& entry);
    void addRecent(const QString& path);

    DocumentPrompts& m_prompts;
    WindowFactory m_makeWindow;
    SessionServices m_services;
    TextSpeaker* m_speaker;
    RecentDocuments m_recent;
    std::chrono::milliseconds m_autosaveDelay = defaultAutosaveDelay;
    std::vector<std::unique_ptr<Entry>> m_entries;
};
