#pragma once

#include "model/Macro.h"
#include "state/HotKeyCapture.h"
#include "state/ReactionsStore.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// The macro pane's binding: reads the shared macro, sends each edit to the store. Without a macro
// or a store the controls are disabled and writes do nothing. The store is not owned.
class MacroController {
public:
    MacroController(std::shared_ptr<Macro> macro, ReactionsStore* store);

    const std::shared_ptr<Macro>& macro() const { return m_macro; }
    bool storeIsPresent() const { return m_macro && m_store; }

    QString name() const;
    void setName(const QString& name) const;

    // The key changes only through capture.
    QString keyLabel() const;

    QString value() const;
    void setValue(const QString& value) const;

    // A key captured in the hot-key field: taken when the rules allow, otherwise the alert to
    // show, if any. `macros` is the list the macro belongs to.
    std::optional<HotKeyCapture::Alert> capture(const HotKey& captured,
                                                const std::vector<std::shared_ptr<Macro>>& macros,
                                                const QStringList& reservedKeys) const;

private:
    void dispatch(MacroAction::Change change) const;

    std::shared_ptr<Macro> m_macro;
    ReactionsStore* m_store;
};
