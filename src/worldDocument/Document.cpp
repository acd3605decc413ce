/*
 * Reads and writes one world document, and keeps the world's trigger and macro lists in step with
 * a reactions store whose dispatches pass through undo middleware tied to the document's undo
 * manager. A read parses into a new World and records why the bytes were not a whole world
 * document. It then swaps the world in through setWorld, which reloads the store and calls the
 * replaced handler. Last, it empties the undo history and takes the change count as the saved
 * mark. store() makes the store on first use, loads it once and then subscribes, so each later
 * state is copied back into the world's lists.
 */
#include "worldDocument/Document.h"

#include "model/AtomicFile.h"
#include "model/Diagnostics.h"
#include "model/NumberText.h"
#include "model/WholeFile.h"
#include "state/UndoMiddleware.h"

namespace {

Error wrongTypeError(const QString& foundType)
{
    return Error{QStringLiteral("This is not a Quorlan world document (its type is \"%1\").")
                     .arg(foundType)};
}

} // namespace

Document::Document()
    : m_undoManager(std::make_unique<UndoManager>())
{}

Document::~Document() = default;

void Document::setWorld(std::shared_ptr<World> world)
{
    m_world = std::move(world);
    // The store is reloaded only if it already exists; when it does not, store() loads the world
    // itself the first time it is made.
    if (m_store)
        loadStoreFromWorld();
    if (m_worldReplaced)
        m_worldReplaced();
}

Document::ReactionsStore& Document::store()
{
    if (!m_store) {
        m_store = std::make_unique<ReactionsStore>(
            reactionsReducer,
            std::vector{
                undoMiddleware<ReactionsState, ReactionsAction, UndoableReactionsStateAdapter>(
                    [this] { return m_undoManager.get(); })});
        m_store->initialDispatch();
        // Without this a document opened from the world picker, which is never read, would
        // start with empty lists and write them over the world's.
        loadStoreFromWorld();
        // The subscription is added after the first load, so that load writes nothing back through
        // it; every later state replaces the world's lists.
        m_store->subscribe([this](const ReactionsState& state) { updateWorldLists(state); });
    }
    return *m_store;
}

bool Document::isEdited() const
{
    // The saved mark is taken in parseXML and after each successful writeToFile, so a document is
    // unedited only while the undo manager's count equals that mark.
    return m_undoManager->changeCount() != m_savedChangeCount;
}

void Document::loadStoreFromWorld()
{
    if (!m_world)
        return;
    // Taken before the first dispatch, whose state would otherwise write the store's old triggers
    // into the new world before they are read from it.
    std::vector<std::shared_ptr<Macro>> macros = m_world->macroMan().objects;
    std::vector<std::shared_ptr<Trigger>> triggers = m_world->triggerMan().objects;
    // SetMacrosAction delivers a state with the new macros and the old triggers. The flag makes
    // updateWorldLists ignore that state, and the finished state is copied once below.
    m_loadingLists = true;
    m_store->dispatch(SetMacrosAction{std::move(macros)});
    m_store->dispatch(SetTriggersAction{std::move(triggers)});
    m_loadingLists = false;
    if (m_store->state())
        updateWorldLists(*m_store->state());
}

void Document::updateWorldLists(const ReactionsState& state)
{
    if (!m_world || m_loadingLists)
        return;
    m_world->macroMan().objects = state.macroList.items;
    m_world->triggerMan().objects = state.triggerList.items;
}

Result<void> Document::readFromData(const QByteArray& bytes)
{
    return parseXML(XmlSelection::fromBytes(bytes));
}

Result<void> Document::parseXML(const XmlSelection& document)
{
    const XmlSelection root = document.selectOne(QStringLiteral("DOCUMENT"));
    // Starts from the version already held, so a file with no VERSION attribute, or a value that
    // is not an integer, keeps it (1 for a new document).
    int version = m_version;
    for (const XmlAttribute& attribute : root.attributes()) {
        if (attribute.name == u"TYPE") {
            // The refusal comes before anything is replaced, so the world, the version and the
            // undo history stay as they were.
            if (attribute.value != type)
                return wrongTypeError(attribute.value);
        } else if (attribute.name == u"VERSION") {
            if (const auto number = NumberText::toInteger<int>(attribute.value))
                version = *number;
        } else {
            Diagnostics::print(u"skipping document attribute ", attribute.name);
            root.noteSkippedAttribute(attribute.name);
        }
    }

    auto world = std::make_shared<World>();
    world->parseXML(root.selectOne(World::xmlElementName()));
    m_version = version;
    // Such bytes open as a world at its defaults; the document remembers that they were not one.
    // A file that repeats what it may hold once was read only in part: written again, it would
    // lose the rest.
    if (document.parseError())
        m_notWorldDocument = document.parseError();
    else if (root.isEmpty())
        m_notWorldDocument = QStringLiteral("no DOCUMENT element at the root");
    else if (const QStringList repeated = document.repeatedElements(); !repeated.isEmpty())
        m_notWorldDocument = repeated.join(QStringLiteral("; "));
    else
        m_notWorldDocument.reset();
    // setWorld reloads an existing store, and store() makes one if there is none. Either way the
    // store holds the new lists before the undo history is emptied.
    setWorld(std::move(world));
    store();
    // The history is emptied only after the new lists are in place, so nothing recorded against
    // the previous lists survives. The mark taken next makes isEdited false.
    m_undoManager->removeAllActions();
    m_savedChangeCount = m_undoManager->changeCount();
    return {};
}

XmlElement Document::toXMLElement()
{
    // The version is set even when there is no world. Any call to data() therefore marks the
    // document as the current version, which is why duplicate restores it.
    m_version = currentVersion;
    if (!m_world)
        return {};
    XmlElement root(QStringLiteral("DOCUMENT"));
    root.addAttribute(QStringLiteral("TYPE"), type.toString());
    root.addAttribute(QStringLiteral("VERSION"), QString::number(m_version));
    root.addChild(m_world->toXMLElement());
    return root;
}

Result<QByteArray> Document::data()
{
    if (!m_world)
        return Error{QStringLiteral("The document has no world to save.")};
    return toXMLElement().toDocumentBytes();
}

Result<void> Document::readFromFile(const QString& path)
{
    const Result<QByteArray> bytes = WholeFile::read(path);
    if (!bytes)
        return bytes.error();
    return readFromData(*bytes);
}

Result<void> Document::writeToFile(const QString& path)
{
    const Result<QByteArray> bytes = data();
    if (!bytes)
        return bytes.error();
    const Result<void> written = AtomicFile::write(path, *bytes);
    // Only a successful write moves the saved mark and clears the not-a-world-document reason. A
    // failed write leaves the document edited and keeps the reason.
    if (written) {
        m_savedChangeCount = m_undoManager->changeCount();
        m_notWorldDocument.reset();
    }
    return written;
}
