#pragma once

#include "state/ReactionsStore.h"

#include <QString>
#include <QWidget>

#include <memory>

namespace Ui {
class EventsViewController;
}

class EventsTabController;
class MacrosTabController;
class TriggersTabController;

// The left side of an events window: the Triggers tab and the Macros tab, and the commands that
// act on the shown one (New, Delete). The tabs have the store only while this is on screen.
class EventsViewController : public QWidget {
    Q_OBJECT

public:
    static constexpr int triggersTab = 0;
    static constexpr int macrosTab = 1;

    explicit EventsViewController(QWidget* parent = nullptr);
    ~EventsViewController() override;

    // Not owned: the window's owner keeps it as long as the window.
    void setStore(ReactionsStore* store);
    ReactionsStore* store() const { return m_store; }

    int currentTab() const;
    void setCurrentTab(int index);

    // A new trigger (or macro) at the top of the shown list; its title for the menu item.
    void newItem();
    QString newItemTitle() const;

    // Delete acts on the shown list's selected row; without one it is disabled.
    bool canDelete() const;
    void deleteSelection();

    // The shown tab's table, which has the focus when the window opens.
    QWidget* listFocusWidget() const;

    TriggersTabController& triggersTabController() const;
    MacrosTabController& macrosTabController() const;

signals:
    void currentTabChanged(int index);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    EventsTabController& shownTab() const;
    void giveStoreToTabs(ReactionsStore* store);

    std::unique_ptr<Ui::EventsViewController> m_ui;
    ReactionsStore* m_store = nullptr;
};
