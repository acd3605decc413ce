/*
 * Reads the startup-picker flag from the store's record and turns a check box change into a
 * SetShowStartupPickerAction. It does nothing when there is no store or the store has no state
 * yet.
 */
#include "state/AppPrefsPresenter.h"

#include "model/PrefsFlags.h"

AppPrefsPresenter::AppPrefsPresenter(AppPreferencesStore* store)
    : m_store(store)
{}

bool AppPrefsPresenter::storeIsPresent() const
{
    return m_store && m_store->state();
}

bool AppPrefsPresenter::showStartupPicker() const
{
    return storeIsPresent() && m_store->state()->prefs->flags().contains(PrefsFlags::startupPicker);
}

void AppPrefsPresenter::setShowStartupPicker(bool shown) const
{
    if (storeIsPresent())
        m_store->dispatch(SetShowStartupPickerAction{
            shown, QStringLiteral("Toggle Show World Picker at Startup")});
}
