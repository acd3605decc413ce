/*
 * Binds the macro pane to one shared macro. Reads come straight from the macro. Each write is
 * wrapped as a MacroAction on the macro's identity and sent to the store, whose reducer then
 * changes the macro.
 */
#include "state/MacroController.h"

#include <utility>
#include <variant>

MacroController::MacroController(std::shared_ptr<Macro> macro, ReactionsStore* store)
    : m_macro(std::move(macro))
    , m_store(store)
{}

void MacroController::dispatch(MacroAction::Change change) const
{
    // storeIsPresent requires both the macro and the store, so objectID is never called on a null
    // macro.
    if (storeIsPresent())
        m_store->dispatch(ReactionsAction(MacroAction{m_macro->objectID(), std::move(change)}));
}

QString MacroController::name() const
{
    return m_macro ? m_macro->name() : QString();
}

void MacroController::setName(const QString& name) const
{
    dispatch(MacroAction::Rename{name});
}

QString MacroController::keyLabel() const
{
    return m_macro ? m_macro->hotKey().description() : QString();
}

QString MacroController::value() const
{
    return m_macro ? m_macro->value() : QString();
}

void MacroController::setValue(const QString& value) const
{
    dispatch(MacroAction::ChangeValue{value});
}

std::optional<HotKeyCapture::Alert>
MacroController::capture(const HotKey& captured, const std::vector<std::shared_ptr<Macro>>& macros,
                         const QStringList& reservedKeys) const
{
    // Without a macro or store, even a reserved or taken key returns no alert.
    if (!storeIsPresent())
        return std::nullopt;
    const HotKeyCapture::Outcome outcome =
        HotKeyCapture::validate(captured, m_macro, macros, reservedKeys);
    // Accept dispatches and, like Ignore, returns none. The caller sees only alerts; a taken key
    // shows up through keyLabel after the store reduces the action.
    if (const auto* accepted = std::get_if<HotKeyCapture::Accept>(&outcome))
        m_store->dispatch(ReactionsAction(accepted->action));
    if (const auto* alert = std::get_if<HotKeyCapture::Alert>(&outcome))
        return *alert;
    return std::nullopt;
}
