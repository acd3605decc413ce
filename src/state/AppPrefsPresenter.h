#pragma once

#include "state/AppPreferencesStore.h"

// What the application preferences window shows of one state of the preferences store. A new one
// is made for every state; it reads the record as it is now and changes it only by dispatching.
class AppPrefsPresenter {
public:
    explicit AppPrefsPresenter(AppPreferencesStore* store = nullptr);

    bool storeIsPresent() const;
    // Off without a store, so an unattached window offers nothing to change.
    bool showStartupPicker() const;
    void setShowStartupPicker(bool shown) const;

private:
    AppPreferencesStore* m_store;
};
