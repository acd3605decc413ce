#pragma once

#include "model/HotKey.h"
#include "model/Macro.h"
#include "state/MacroController.h"
#include "state/ReactionsStore.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

namespace Ui {
class MacroViewController;
}

// The editor pane of the selected macro: its name, its hot key (captured in the key field) and
// the text it sends. It follows the store's macro list while on screen, reading the selected
// macro afresh at every state; every edit goes to the store as an action.
class MacroViewController : public QWidget {
    Q_OBJECT

public:
    explicit MacroViewController(QWidget* parent = nullptr);
    ~MacroViewController() override;

    // None disables everything. The store must outlive the pane, or be taken back first.
    void setStore(ReactionsStore* store);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void subscribe();
    void unsubscribe();
    void showList(const ItemListState<Macro>& list);
    void showMacro();
    void captured(const HotKey& key);
    void showAlert(const HotKeyCapture::Alert& alert);

    std::unique_ptr<Ui::MacroViewController> m_ui;
    ReactionsStore* m_store = nullptr;
    std::optional<ReactionsStore::SubscriptionId> m_subscription;
    // The selected macro's binding, none without one.
    std::optional<MacroController> m_controller;
    // The whole list of the last state: a captured key is checked against all of it.
    std::vector<std::shared_ptr<Macro>> m_macros;
};
