/*
 * Keeps every open world document with its file path, untitled name, autosave timer and window,
 * and carries out open, save, save-as, duplicate, revert and close on them. A document is read or
 * made, then adopted: its entry is stored, its undo manager's changes restart a single-shot
 * autosave timer, and its window is made and shown. Every write goes through writeTo, which
 * records a failure for the window's notice and tells the prompts. After any change of file,
 * modification or recent files, showState pushes a fresh DocumentWindowState to the windows
 * concerned.
 */
#include "app/DocumentController.h"

#include "model/World.h"
#include "worldDocument/Document.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>

// Held by unique_ptr, so its address stays fixed as m_entries grows; the lambdas made in adopt
// keep a reference to it.
struct DocumentController::Entry {
    std::shared_ptr<Document> document;
    // Empty while the document has never been saved.
    QString filePath;
    // The name of a document without a file.
    QString untitledName;
    // Read from a path without fileSuffix: such a document is never autosaved, and Save As gives
    // it the suffix.
    bool legacy = false;
    // A duplicate holds what no file holds yet.
    bool unsavedCopy = false;
    // The last failed write's message, shown as the window's notice until a write succeeds or a
    // revert.
    QString saveError;
    QTimer autosaveTimer;
    std::unique_ptr<DocumentWindow> window;
};

namespace {

QString absolutePath(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

// Two names of one file (a relative path, a symbolic link) are the same document.
QString sameFileKey(const QString& path)
{
    // A path that does not exist has no canonical form, so its absolute path is compared instead.
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

DocumentController::DocumentController(DocumentPrompts& prompts, WindowFactory makeWindow,
                                       QObject* parent)
    : QObject(parent)
    , m_prompts(prompts)
    , m_makeWindow(std::move(makeWindow))
{}

DocumentController::~DocumentController()
{
    // Timers stop first, so no autosave fires while windows are being torn down.
    for (const auto& entry : m_entries)
        entry->autosaveTimer.stop();
    // The windows use their documents until they are gone.
    for (const auto& entry : m_entries)
        entry->window.reset();
}

bool DocumentController::isLegacyPath(const QString& path)
{
    // Only the name is tested, ignoring case; the file's content is not looked at.
    return !path.endsWith(fileSuffix, Qt::CaseInsensitive);
}

int DocumentController::openFiles(const QStringList& paths)
{
    // Every path is tried even after a failure; a file that was already open counts as opened.
    return static_cast<int>(std::count_if(paths.begin(), paths.end(),
                                          [this](const QString& path) { return openFile(path); }));
}

bool DocumentController::openFile(const QString& path)
{
    // A file already open under any of its names is not read again: it comes to the front and is
    // added to the recent files once more.
    if (Entry* open = entryWithFile(path)) {
        if (open->window)
            open->window->bringToFront();
        m_recent.add(open->filePath);
        showStateEverywhere();
        return true;
    }
    auto document = std::make_shared<Document>();
    // The read happens before any entry exists, so a failed read leaves nothing behind.
    if (const Result<void> read = document->readFromFile(path); !read) {
        m_prompts.showOpenError(path, read.error().message);
        return false;
    }
    auto entry = std::make_unique<Entry>();
    entry->document = std::move(document);
    entry->filePath = absolutePath(path);
    entry->legacy = isLegacyPath(path);
    m_recent.add(entry->filePath);
    adopt(std::move(entry));
    showStateEverywhere();
    return true;
}

Document* DocumentController::openUntitled(std::shared_ptr<World> world)
{
    // A null world makes no document.
    if (!world)
        return nullptr;
    auto entry = std::make_unique<Entry>();
    entry->document = std::make_shared<Document>();
    entry->document->setVersion(Document::currentVersion);
    entry->document->setWorld(std::move(world));
    // With "Untitled" and "Untitled 2" open and unsaved, this gives "Untitled 3".
    entry->untitledName = freeUntitledName(tr("Untitled"));
    return adopt(std::move(entry));
}

Document* DocumentController::adopt(std::unique_ptr<Entry> adopted)
{
    Entry& entry = *adopted;
    m_entries.push_back(std::move(adopted));
    entry.autosaveTimer.setSingleShot(true);
    // The timer is a member of the entry and documentClosed disconnects the undo manager before
    // freeing it, so neither lambda outlives its entry.
    connect(&entry.autosaveTimer, &QTimer::timeout, this, [this, &entry] { autosave(entry); });
    // The store exists before the window, so that its first load is not taken for an edit.
    entry.document->store();
    connect(&entry.document->undoManager(), &UndoManager::changed, this,
            [this, &entry] { documentChanged(entry); });
    // The factory may return no window; the entry is kept regardless, and every later use checks
    // the window for null.
    entry.window = m_makeWindow(entry.document, entry.filePath);
    showState(entry);
    if (entry.window)
        entry.window->showWindowAndConnect();
    return entry.document.get();
}

QString DocumentController::freeUntitledName(const QString& base) const
{
    // Candidates run base, "base 2", "base 3" and so on; only entries without a file are compared,
    // so a saved file never blocks a name, and the loop ends since the entries are finite.
    for (int number = 1;; ++number) {
        const QString name = number == 1 ? base : base + u' ' + QString::number(number);
        const bool taken = std::any_of(m_entries.begin(), m_entries.end(), [&](const auto& entry) {
            return entry->filePath.isEmpty() && entry->untitledName == name;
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
    // A document that cannot be written in place (no file, legacy, read-only or not a world
    // document) goes through Save As.
    if (!canAutosave(*entry))
        return saveAs(document);
    entry->autosaveTimer.stop();
    return writeTo(*entry, entry->filePath);
}

bool DocumentController::saveAs(Document* document)
{
    Entry* entry = entryOf(document);
    if (!entry)
        return false;
    QString path = m_prompts.savePath(suggestedSavePath(*entry));
    // An empty path is a cancelled dialog: nothing is written and the entry is unchanged.
    if (path.isEmpty())
        return false;
    // Whatever the document was read from, it is written as the current type.
    if (isLegacyPath(path))
        path += fileSuffix.toString();
    path = absolutePath(path);
    // On failure the entry keeps its old path, name and legacy flag.
    if (!writeTo(*entry, path))
        return false;
    entry->autosaveTimer.stop();
    entry->filePath = path;
    entry->untitledName.clear();
    entry->legacy = false;
    m_recent.add(path);
    showStateEverywhere();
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
    // A failed serialisation shows its own error; a failed re-read of good bytes shows a general
    // message.
    if (!bytes || !copy->readFromData(*bytes)) {
        m_prompts.showSaveError(displayNameOf(*original),
                                bytes ? tr("The copy could not be made.") : bytes.error().message);
        return nullptr;
    }
    copy->setVersion(Document::currentVersion);
    auto entry = std::make_unique<Entry>();
    entry->document = std::move(copy);
    // section keeps the text before the first dot: "Moria.world" gives "Moria copy", or "Moria
    // copy 2" if that untitled name is taken.
    entry->untitledName =
        freeUntitledName(tr("%1 copy").arg(displayNameOf(*original).section(u'.', 0, 0)));
    entry->unsavedCopy = true;
    return adopt(std::move(entry));
}

bool DocumentController::revertToSaved(Document* document)
{
    Entry* entry = entryOf(document);
    // Only a document with a file can be reverted.
    if (!entry || entry->filePath.isEmpty())
        return false;
    if (!m_prompts.confirmRevert(displayNameOf(*entry)))
        return false;
    // The document is reread in place, so callers' pointers stay valid; the window is then told
    // its world was replaced.
    if (const Result<void> read = document->readFromFile(entry->filePath); !read) {
        m_prompts.showOpenError(entry->filePath, read.error().message);
        return false;
    }
    entry->autosaveTimer.stop();
    entry->saveError.clear();
    if (entry->window)
        entry->window->worldReplaced();
    showState(*entry);
    return true;
}

bool DocumentController::shouldClose(Document* document)
{
    Entry* entry = entryOf(document);
    if (!entry || !needsSaving(*entry))
        return true;
    // Edits waiting for the autosave go now; only a failure there leaves anything to ask.
    if (canAutosave(*entry)) {
        entry->autosaveTimer.stop();
        if (writeTo(*entry, entry->filePath))
            return true;
    }
    switch (m_prompts.askToSaveChanges(displayNameOf(*entry))) {
    case DocumentPrompts::SaveChoice::save:
        // save may itself go to Save As, whose cancel also cancels the close.
        return save(document);
    case DocumentPrompts::SaveChoice::discard:
        return true;
    case DocumentPrompts::SaveChoice::cancel:
        return false;
    }
    // Reached only by a choice outside the three listed.
    return false;
}

bool DocumentController::shouldQuit()
{
    const std::vector<Document*> open = documents();
    // all_of stops at the first cancelled close, so later documents are not asked.
    return std::all_of(open.begin(), open.end(),
                       [this](Document* document) { return shouldClose(document); });
}

void DocumentController::documentClosed(Document* document)
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [document](const auto& e) {
        return e->document.get() == document;
    });
    if (found == m_entries.end())
        return;
    // Moved out before erasing, so the entry lives to the end of this function while its timer and
    // window are dealt with.
    std::unique_ptr<Entry> entry = std::move(*found);
    m_entries.erase(found);
    entry->autosaveTimer.stop();
    disconnect(&entry->document->undoManager(), nullptr, this, nullptr);
    if (entry->window)
        entry->window.release()->dispose();
}

void DocumentController::clearRecentFiles()
{
    m_recent.clear();
    showStateEverywhere();
}

std::vector<Document*> DocumentController::documents() const
{
    std::vector<Document*> open;
    for (const auto& entry : m_entries)
        open.push_back(entry->document.get());
    return open;
}

DocumentWindow* DocumentController::window(Document* document) const
{
    const Entry* entry = entryOf(document);
    return entry ? entry->window.get() : nullptr;
}

QString DocumentController::filePath(Document* document) const
{
    const Entry* entry = entryOf(document);
    return entry ? entry->filePath : QString();
}

QString DocumentController::displayName(Document* document) const
{
    const Entry* entry = entryOf(document);
    return entry ? displayNameOf(*entry) : QString();
}

bool DocumentController::isLegacy(Document* document) const
{
    const Entry* entry = entryOf(document);
    return entry && entry->legacy;
}

bool DocumentController::isModified(Document* document) const
{
    const Entry* entry = entryOf(document);
    return entry && needsSaving(*entry);
}

bool DocumentController::autosavesInPlace(Document* document) const
{
    const Entry* entry = entryOf(document);
    return entry && canAutosave(*entry);
}

DocumentController::Entry* DocumentController::entryOf(const Document* document) const
{
    // A linear search by pointer; a document not held here gives null, which every public query
    // turns into a neutral answer.
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [document](const auto& e) {
        return e->document.get() == document;
    });
    return found == m_entries.end() ? nullptr : found->get();
}

DocumentController::Entry* DocumentController::entryWithFile(const QString& path) const
{
    const QString key = sameFileKey(path);
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&key](const auto& e) {
        return !e->filePath.isEmpty() && sameFileKey(e->filePath) == key;
    });
    return found == m_entries.end() ? nullptr : found->get();
}

QString DocumentController::displayNameOf(const Entry& entry) const
{
    return entry.filePath.isEmpty() ? entry.untitledName : QFileInfo(entry.filePath).fileName();
}

QString DocumentController::suggestedSavePath(const Entry& entry) const
{
    // An untitled document is suggested the documents folder; one with a file, that file's folder.
    const QString folder = entry.filePath.isEmpty()
                               ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                               : QFileInfo(entry.filePath).absolutePath();
    const QString name = displayNameOf(entry).section(u'.', 0, 0) + fileSuffix.toString();
    return QDir(folder).filePath(name);
}

bool DocumentController::canAutosave(const Entry& entry) const
{
    // All four conditions must hold; failing any one sends Save to Save As and keeps the timer
    // from writing.
    return !entry.filePath.isEmpty() && !entry.legacy && !entry.document->isReadOnly() &&
           !entry.document->notWorldDocumentReason();
}

bool DocumentController::needsSaving(const Entry& entry) const
{
    // A copy, or a file that is not a world document, counts as modified even with no edit, so
    // closing it asks first.
    return entry.document->isEdited() || entry.unsavedCopy ||
           entry.document->notWorldDocumentReason().has_value();
}

// A failed write leaves the file as it was (the write is atomic) and the document modified.
bool DocumentController::writeTo(Entry& entry, const QString& path)
{
    if (const Result<void> written = entry.document->writeToFile(path); !written) {
        entry.saveError = written.error().message;
        showState(entry);
        m_prompts.showSaveError(displayNameOf(entry), entry.saveError);
        return false;
    }
    entry.saveError.clear();
    // Once written, a copy is an ordinary document with a file.
    entry.unsavedCopy = false;
    showState(entry);
    return true;
}

void DocumentController::documentChanged(Entry& entry)
{
    // Each edit restarts the single-shot timer, so a burst of edits ends in one write
    // m_autosaveDelay after the last.
    if (canAutosave(entry) && entry.document->isEdited())
        entry.autosaveTimer.start(m_autosaveDelay);
    showState(entry);
}

void DocumentController::autosave(Entry& entry)
{
    // Checked again on firing: an undo back to the saved state meanwhile leaves nothing to write.
    if (canAutosave(entry) && entry.document->isEdited())
        writeTo(entry, entry.filePath);
}

DocumentWindowState DocumentController::stateOf(const Entry& entry) const
{
    DocumentWindowState state;
    state.displayName = displayNameOf(entry);
    state.filePath = entry.filePath;
    state.modified = needsSaving(entry);
    // A save error takes precedence over the not-a-world-document notice; with neither, there is
    // no notice.
    if (!entry.saveError.isEmpty())
        state.notice = tr("Not saved: %1").arg(entry.saveError);
    else if (const auto& reason = entry.document->notWorldDocumentReason())
        state.notice = tr("Read only: this file is not a world document (%1). Use Save As to keep "
                          "this world.")
                           .arg(*reason);
    // Save stays enabled for a document that cannot autosave, even unmodified, since that Save
    // opens Save As.
    state.canSave = state.modified || !canAutosave(entry);
    state.canRevert = !entry.filePath.isEmpty() && state.modified;
    state.recentFiles = m_recent.paths();
    return state;
}

void DocumentController::showState(Entry& entry)
{
    if (entry.window)
        entry.window->showState(stateOf(entry));
}

void DocumentController::showStateEverywhere()
{
    for (const auto& entry : m_entries)
        showState(*entry);
}
