#pragma once

#include "model/Result.h"
#include "model/World.h"
#include "model/XmlElement.h"
#include "model/XmlSelection.h"
#include "state/ReactionsAction.h"
#include "state/Store.h"
#include "state/UndoManager.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// A world document: one file holding one world with its triggers and macros, as
// <DOCUMENT TYPE="Quorlan World" VERSION="2"><WORLD .../></DOCUMENT>. This is the part of the
// document that needs no window: reading and writing the file, and the store through which every
// edit of the world's triggers and macros goes, undoable in the document's own history.
class Document {
public:
    using ReactionsStore = Store<ReactionsState, ReactionsAction>;

    static constexpr QStringView type = u"Quorlan World";
    static constexpr int currentVersion = 2;

    Document();
    ~Document();

    // The store's subscription refers to the document, so it stays where it was made.
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // The format version of the file read (1 until a file says otherwise); writing sets it to the
    // current version.
    int version() const { return m_version; }
    void setVersion(int version) { m_version = version; }
    // A version 1 file stays as the older program left it: its world is shown read-only and it is
    // never written in place; it is saved only under a name the user gives, as the current version.
    bool isReadOnly() const { return m_version == 1; }

    const std::shared_ptr<World>& world() const { return m_world; }
    // The world with its own triggers and macros: afterwards the document, the world and the
    // store (when it exists) hold exactly the world's lists.
    void setWorld(std::shared_ptr<World> world);
    // Called after every replacement of the world (a read, a change of settings, the undo of
    // either), so that whoever shows the world follows it.
    void setWorldReplacedHandler(std::function<void()> handler)
    {
        m_worldReplaced = std::move(handler);
    }

    // Made on first use and loaded with the world's lists (not undoable). The world's own lists,
    // which the session reads, follow every state the store delivers, so an inserted or removed
    // trigger takes effect at once.
    ReactionsStore& store();
    UndoManager& undoManager() { return *m_undoManager; }
    // Whether there are edits since the document was read or last written.
    bool isEdited() const;

    // Reads a whole file's bytes. Bytes that are not XML, or have no DOCUMENT, give a world at its
    // defaults; a DOCUMENT of another TYPE is refused and leaves the document as it was. A read
    // replaces the world with its lists and empties the undo history, which was recorded against
    // the lists it had.
    Result<void> readFromData(const QByteArray& bytes);
    Result<void> parseXML(const XmlSelection& document);

    // Why the last file read did not read as a world document (its bytes are not XML: the
    // parser's reason with its offset; or it has no DOCUMENT root), though it opened as a world at
    // its defaults; or why it was read only in part (it repeats an element it may hold once:
    // "2 WORLD elements in DOCUMENT"; the first was read). None when it read whole, or when nothing
    // has been read. Saving that world over such a file would replace whatever the file still
    // holds, so callers refuse to. A later read, or a successful write, settles it.
    const std::optional<QString>& notWorldDocumentReason() const { return m_notWorldDocument; }

    // The file's bytes: pretty-printed UTF-8.
    Result<QByteArray> data();
    XmlElement toXMLElement();

    Result<void> readFromFile(const QString& path);
    // Replaces the file only once the new one is completely written.
    Result<void> writeToFile(const QString& path);

private:
    void loadStoreFromWorld();
    void updateWorldLists(const ReactionsState& state);

    int m_version = 1;
    std::shared_ptr<World> m_world;
    std::unique_ptr<UndoManager> m_undoManager;
    std::unique_ptr<ReactionsStore> m_store;
    // While the store takes a new world's lists one by one, its states mix the old and the new.
    bool m_loadingLists = false;
    int m_savedChangeCount = 0;
    std::optional<QString> m_notWorldDocument;
    std::function<void()> m_worldReplaced;
};
