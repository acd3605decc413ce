#pragma once

#include "state/AppPreferencesStore.h"
#include "state/AppPrefsPresenter.h"

#include "views/WhileShownSubscription.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace Ui {
class AppPrefsViewController;
}

// The application preferences window: whether the world picker opens at start-up, through the
// preferences store, and how many lines of output a session window keeps, in the desktop's own
// settings. Follows the store only while shown.
class AppPrefsViewController : public QWidget {
    Q_OBJECT

public:
    explicit AppPrefsViewController(QWidget* parent = nullptr);
    ~AppPrefsViewController() override;

    void setStore(AppPreferencesStore* store);

private:
    void showState();
    void scrollbackLinesChanged(int lines);

    std::unique_ptr<Ui::AppPrefsViewController> m_ui;
    AppPrefsPresenter m_presenter;
    // Last, so that it stops following before the rest goes.
    WhileShownSubscription<AppPreferencesStore> m_following;
};
