/*
 * Keeps one Entry per open world, each owning the OpenWorld, a single-shot autosave timer and the
 * window. adopt makes the store, then the entry. It wires the timer to autosave and the undo
 * manager's changed signal to documentChanged, then builds and shows the window. Each edit of a
 * document that saves in place restarts the timer, so the write comes one delay after the last
 * edit. Explicit saves and closes go through writeTo, which records any error on the world's File
 * and reports it. Documents are found by pointer; files are found by resolved path, so a second
 * open of one file finds the same entry.
 */
#include "worldDocument/DocumentController.h"

#include "worldDocument/OpenWorld.h"

#include "model/World.h"
#include "worldDocument/Document.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

// The controller's side of an open world: its autosave and its window.
struct DocumentController::Entry {
    std::unique_ptr<OpenWorld> world;
    QTimer autosaveTimer;
    std::unique_ptr<DocumentWindow> window;
};

namespace {

QString absolutePath(const QString& path)
{
    // Unlike sameFileKey, this does not resolve symbolic links; the result is the path stored on
    // the File and shown in the recent list.
    return QFileInfo(path).absoluteFilePath();
}

// Two names of one file (a relative path, a symbolic link) are the same document.
QString sameFileKey(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, so such a path falls back to its
    // absolute form.
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

DocumentController::DocumentController(DocumentPrompts& prompts, WindowFactory makeWindow,
                                       SessionServices services, TextSpeaker* speaker,
                                       QObject* parent)
    : QObject(parent)
    , m_prompts(prompts)
    , m_makeWindow(std::move(makeWindow))
    , m_services(services)
    , m_speaker(speaker)
{}

DocumentController::~DocumentController()
{
    // The sessions write into their windows, and the windows show their worlds.
    for (const auto& entry : m_entries) {
        entry->autosaveTimer.stop();
        entry->world->endSession();
    }
    for (const auto& entry : m_entries)
        entry->window.reset();
}

bool DocumentController::isLegacyPath(const QString& path)
{
    // The comparison ignores case, so "Forest.WORLD" is the current type and "forest.xml" is
    // legacy.
    return !path.endsWith(fileSuffix, Qt::CaseInsensitive);
}

int DocumentController::openFiles(const QStringList& paths)
{
    // A file that is already open counts as opened, since openFile returns true for it.
    return static_cast<int>(std::count_if(paths.begin(), paths.end(),
                                          [this](const QString& path) { return openFile(path); }));
}

bool DocumentController::openFile(const QString& path)
{
    // Matched by sameFileKey, so a relative path or a link to an open file brings its window
    // forward and only refreshes the recent list.
    if (Entry* open = entryWithFile(path)) {
        if (open->window)
            open->window->bringToFront();
        addRecent(open->world->file().path);
        return true;
    }
    auto document = std::make_shared<Document>();
    // Only a failed read is refused here, for an unreadable file or a DOCUMENT of another TYPE.
    // Bytes that are not a world document still succeed and open at defaults.
    if (const Result<void> read = document->readFromFile(path); !read) {
        m_prompts.showOpenError(path, read.error().message);
        return false;
    }
    OpenWorld::File file;
    file.path = absolutePath(path);
    file.legacy = isLegacyPath(path);
    addRecent(file.path);
    adopt(std::move(document), std::move(file));
    return true;
}

Document* DocumentController::openUntitled(std::shared_ptr<World> world)
{
    if (!world)
        return nullptr;
    auto document = std::make_shared<Document>();
    // Marked as the current version so that the untitled document is not read-only, which version
    // 1 is.
    document->setVersion(Document::currentVersion);
    document->setWorld(std::move(world));
    OpenWorld::File file;
    file.untitledName = freeUntitledName(tr("Untitled"));
    return adopt(std::move(document), std::move(file));
}

Document* DocumentController::adopt(std::shared_ptr<Document> document, OpenWorld::File file)
{
    // The store exists before the window, so that its first load is not taken for an edit.
    document->store();
    auto adopted = std::make_unique<Entry>();
    Entry& entry = *adopted;
    // Each entry is owned through unique_ptr, so its address stays fixed for the lambdas below
    // that capture &entry. documentClosed stops the timer and disconnects the undo manager before
    // the entry is destroyed.
    m_entries.push_back(std::move(adopted));
    entry.world =
        std::make_unique<OpenWorld>(std::move(document), std::move(file), m_services, m_speaker);
    entry.world->setDocumentController(this);
    // Single-shot and restarted on each change, so a burst of edits leads to one write, one delay
    // after the last edit.
    entry.autosaveTimer.setSingleShot(true);
    connect(&entry.autosaveTimer, &QTimer::timeout, this, [this, &entry] { autosave(entry); });
    connect(&entry.world->undoManager(), &UndoManager::changed, this,
            [this, &entry] { documentChanged(entry); });
    // With no factory, or a factory that returns null, the document is open without a window, and
    // window() gives null for it.
    if (m_makeWindow)
        entry.window = m_makeWindow(*entry.world);
    if (entry.window)
        entry.window->showWindowAndConnect();
    return entry.world->document().get();
}

QString DocumentController::freeUntitledName(const QString& base) const
{
    // For example, with "Untitled" and "Untitled 2" held by unsaved documents, the loop returns
    // "Untitled 3". Only documents without a path count, so a saved document's former name is free
    // again.
    for (int number = 1;; ++number) {
        const QString name = number == 1 ? base : base + u' ' + QString::number(number);
        const bool taken = std::any_of(m_entries.begin(), m_entries.end(), [&](const auto& entry) {
            const OpenWorld::File& file = entry->world->file();
            return file.path.isEmpty() && file.untitledName == name;
        });
        if (!taken)
            return name;
    }
}

bool DocumentController::save(Document* document)
{
    Entry* entry = entryOf(document);
    if (!entry)
        return false;
    // A document that was never saved, is legacy or read-only, or did not read as a world document
    // goes through Save As.
    if (!entry->world->savesInPlace())
        return saveAs(document);
    // The pending autosave is cancelled, because this write covers the same edits.
    entry->autosaveTimer.stop();
    return writeTo(*entry, entry->world->file().path);
}

bool DocumentController::saveAs(Document* document)
{
    Entry* entry = entryOf(document);
    if (!entry)
        return false;
    QString path = m_prompts.savePath(suggestedSavePath(*entry->world));
    if (path.isEmpty())
        return false;
    // Whatever the document was read from, it is written as the current type.
    if (isLegacyPath(path))
        path += fileSuffix.toString();
    path = absolutePath(path);
    // The write comes before the File changes, so a failure keeps the old path, name and legacy
    // flag; writeTo has already shown the error.
    if (!writeTo(*entry, path))
        return false;
    entry->autosaveTimer.stop();
    OpenWorld::File file = entry->world->file();
    file.path = path;
    file.untitledName.clear();
    // The write set the document's version to current. The fileStateChanged that setFile runs
    // therefore makes a former version 1 world editable, and from then on it saves in place.
    file.legacy = false;
    entry->world->setFile(std::move(file));
    addRecent(path);
    return true;
}

Document* DocumentController::duplicate(Document* document)
{
    Entry* original = entryOf(document);
    if (!original)
        return nullptr;
    // Writing marks the document as the current version; the original stays what it was.
    const int version = document->version();
    const Result<QByteArray> bytes = document->data();
    document->setVersion(version);
    auto copy = std::make_shared<Document>();
    // The copy is made by serialising and reading back, so it holds its own World, parsed from the
    // bytes, rather than the original's.
    if (!bytes || !copy->readFromData(*bytes)) {
        m_prompts.showSaveError(original->world->displayName(),
                                bytes ? tr("The copy could not be made.") : bytes.error().message);
        return nullptr;
    }
    copy->setVersion(Document::currentVersion);
    OpenWorld::File file;
    file.untitledName =
        freeUntitledName(tr("%1 copy").arg(original->world->displayName().section(u'.', 0, 0)));
    // This makes needsSaving true for the copy, even with no edits, until a write succeeds.
    file.unsavedCopy = true;
    return adopt(std::move(copy), std::move(file));
}

bool DocumentController::revertToSaved(Document* document)
{
    Entry* entry = entryOf(document);
    // An untitled document has no file to read back.
    if (!entry || entry->world->file().path.isEmpty())
        return false;
    const QString path = entry->world->file().path;
    if (!m_prompts.confirmRevert(entry->world->displayName()))
        return false;
    // The document tells its open world that its world was replaced.
    if (const Result<void> read = document->readFromFile(path); !read) {
        m_prompts.showOpenError(path, read.error().message);
        return false;
    }
    // The timer is stopped only after a successful read, which replaced the edits it was waiting
    // to write; a failed read keeps both the timer and the edits.
    entry->autosaveTimer.stop();
    OpenWorld::File file = entry->world->file();
    // Any earlier save error concerned the edits just discarded. setFile also refreshes the
    // window's state.
    file.saveError.clear();
    entry->world->setFile(std::move(file));
    return true;
}

bool DocumentController::shouldClose(Document* document)
{
    Entry* entry = entryOf(document);
    // Unknown documents, and documents with nothing to save, close at once.
    if (!entry || !entry->world->needsSaving())
        return true;
    // Edits waiting for the autosave go now; only a failure there leaves anything to ask.
    if (entry->world->savesInPlace()) {
        entry->autosaveTimer.stop();
        // A failed write has already shown its error, and the question follows.
        if (writeTo(*entry, entry->world->file().path))
            return true;
    }
    // Reached for documents that cannot save in place and after a failed in-place write. Choosing
    // Save may then ask for a path through saveAs.
    switch (m_prompts.askToSaveChanges(entry->world->displayName())) {
    case DocumentPrompts::SaveChoice::save:
        return save(document);
    case DocumentPrompts::SaveChoice::discard:
        return true;
    case DocumentPrompts::SaveChoice::cancel:
        return false;
    }
    // Returned only for a value outside the three choices.
    return false;
}

bool DocumentController::shouldQuit()
{
    const std::vector<Document*> open = documents();
    // all_of stops at the first document that cancels, so later documents are not asked.
    return std::all_of(open.begin(), open.end(),
                       [this](Document* document) { return shouldClose(document); });
}

void DocumentController::documentClosed(Document* document)
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [document](const auto& e) {
        return e->world->document().get() == document;
    });
    if (found == m_entries.end())
        return;
    // The entry is taken out of m_entries first, so lookups made during endSession or dispose no
    // longer find the document.
    std::unique_ptr<Entry> entry = std::move(*found);
    m_entries.erase(found);
    entry->autosaveTimer.stop();
    // Disconnected so that a change during teardown cannot reach documentChanged for an entry that
    // is being destroyed.
    disconnect(&entry->world->undoManager(), nullptr, this, nullptr);
    // The world ends its session, which writes into the window, before the window goes.
    entry->world->endSession();
    if (entry->window)
        entry->window.release()->dispose();
}

void DocumentController::clearRecentFiles()
{
    m_recent.clear();
    emit recentFilesChanged();
}

void DocumentController::addRecent(const QString& path)
{
    m_recent.add(path);
    emit recentFilesChanged();
}

std::vector<Document*> DocumentController::documents() const
{
    std::vector<Document*> open;
    for (const auto& entry : m_entries)
        open.push_back(entry->world->document().get());
    return open;
}

std::vector<OpenWorld*> DocumentController::openWorlds() const
{
    std::vector<OpenWorld*> open;
    for (const auto& entry : m_entries)
        open.push_back(entry->world.get());
    return open;
}

OpenWorld* DocumentController::openWorld(Document* document) const
{
    const Entry* entry = entryOf(document);
    return entry ? entry->world.get() : nullptr;
}

DocumentWindow* DocumentController::window(Document* document) const
{
    const Entry* entry = entryOf(document);
    return entry ? entry->window.get() : nullptr;
}

DocumentController::Entry* DocumentController::entryOf(const Document* document) const
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [document](const auto& e) {
        return e->world->document().get() == document;
    });
    return found == m_entries.end() ? nullptr : found->get();
}

DocumentController::Entry* DocumentController::entryWithFile(const QString& path) const
{
    // Each open path is resolved again on every call, so a file is compared by where its name
    // resolves now.
    const QString key = sameFileKey(path);
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&key](const auto& e) {
        const QString& path = e->world->file().path;
        // Untitled documents have no path and never match.
        return !path.isEmpty() && sameFileKey(path) == key;
    });
    return found == m_entries.end() ? nullptr : found->get();
}

QString DocumentController::suggestedSavePath(const OpenWorld& world) const
{
    const QString& path = world.file().path;
    // An untitled document is offered the Documents folder, and any other its file's folder. The
    // name keeps the display name up to its first dot and adds ".world", so "forest.xml" suggests
    // "forest.world" beside it.
    const QString folder = path.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                               : QFileInfo(path).absolutePath();
    const QString name = world.displayName().section(u'.', 0, 0) + fileSuffix.toString();
    return QDir(folder).filePath(name);
}

// A failed write leaves the file as it was (the write is atomic) and the document modified.
bool DocumentController::writeTo(Entry& entry, const QString& path)
{
    OpenWorld& world = *entry.world;
    OpenWorld::File file = world.file();
    const Result<void> written = world.document()->writeToFile(path);
    // The File is updated on both outcomes. Success clears the error and the unsaved-copy mark;
    // failure records the message that state() shows as a notice.
    file.saveError = written ? QString() : written.error().message;
    if (written)
        file.unsavedCopy = false;
    // setFile emits changed, so the window updates its modified marker and notice.
    world.setFile(file);
    if (!written) {
        m_prompts.showSaveError(world.displayName(), file.saveError);
        return false;
    }
    return true;
}

void DocumentController::documentChanged(Entry& entry)
{
    // The timer starts only for an edited document that saves in place. Other documents only
    // refresh their state, so the modified marker still follows undo and redo.
    if (entry.world->savesInPlace() && entry.world->document()->isEdited())
        entry.autosaveTimer.start(m_autosaveDelay);
    entry.world->fileStateChanged();
}

void DocumentController::autosave(Entry& entry)
{
    // Checked again at the timeout, because the edits may have been undone back to the saved state
    // while the timer ran.
    if (entry.world->savesInPlace() && entry.world->document()->isEdited())
        writeTo(entry, entry.world->file().path);
}
