#pragma once

#include "app/DocumentPrompts.h"
#include "app/DocumentWindow.h"
#include "app/RecentDocuments.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class Document;
class QTimer;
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

    // Makes the window of a document; `filePath` is empty for an untitled one.
    using WindowFactory = std::function<std::unique_ptr<DocumentWindow>(
        const std::shared_ptr<Document>& document, const QString& filePath)>;

    DocumentController(DocumentPrompts& prompts, WindowFactory makeWindow,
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
    DocumentWindow* window(Document* document) const;
    QString filePath(Document* document) const;
    QString displayName(Document* document) const;
    bool isLegacy(Document* document) const;
    // The modified marker.
    bool isModified(Document* document) const;
    // Whether edits reach the file by themselves.
    bool autosavesInPlace(Document* document) const;

private:
    struct Entry;

    Entry* entryOf(const Document* document) const;
    Entry* entryWithFile(const QString& path) const;
    Document* adopt(std::unique_ptr<Entry> entry);
    QString freeUntitledName(const QString& base) const;
    QString displayNameOf(const Entry& entry) const;
    QString suggestedSavePath(const Entry& entry) const;
    bool canAutosave(const Entry& entry) const;
    bool needsSaving(const Entry& entry) const;
    bool writeTo(Entry& entry, const QString& path);
    void documentChanged(Entry& entry);
    void autosave(Entry& entry);
    DocumentWindowState stateOf(const Entry& entry) const;
    void showState(Entry& entry);
    void showStateEverywhere();

    DocumentPrompts& m_prompts;
    WindowFactory m_makeWindow;
    RecentDocuments m_recent;
    std::chrono::milliseconds m_autosaveDelay = defaultAutosaveDelay;
    std::vector<std::unique_ptr<Entry>> m_entries;
};
