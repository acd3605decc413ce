#include "views/preferences/AppPrefsViewController.h"

#include "state/ScrollbackSetting.h"
#include "ui_AppPrefsViewController.h"

#include <QSettings>
#include <QSignalBlocker>

AppPrefsViewController::AppPrefsViewController(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::AppPrefsViewController>())
    , m_following(*this, [this](AppPreferencesStore& store) {
        // The state is not comparable, so every dispatch arrives, undo and redo included.
        return store.subscribe([this](const AppPreferencesState&) { showState(); });
    })
{
    m_ui->setupUi(this);
    m_ui->scrollbackLines->setRange(ScrollbackSetting::minimumLines,
                                    ScrollbackSetting::maximumLines);
    {
        QSettings settings;
        m_ui->scrollbackLines->setValue(ScrollbackSetting(settings).lines());
    }
    connect(m_ui->showStartupPicker, &QCheckBox::toggled, this, [this](bool checked) {
        if (checked != m_presenter.showStartupPicker())
            m_presenter.setShowStartupPicker(checked);
    });
    // Written once the player leaves the field or presses Return, not at every digit typed.
    m_ui->scrollbackLines->setKeyboardTracking(false);
    connect(m_ui->scrollbackLines, &QSpinBox::valueChanged, this,
            &AppPrefsViewController::scrollbackLinesChanged);
    showState();
}

AppPrefsViewController::~AppPrefsViewController() = default;

void AppPrefsViewController::setStore(AppPreferencesStore* store)
{
    m_following.setStore(store);
    // Following, it has just been shown the state; otherwise it shows the new store's now.
    if (!m_following.isFollowing())
        showState();
}

void AppPrefsViewController::showState()
{
    m_presenter = AppPrefsPresenter(m_following.store());
    const QSignalBlocker block(m_ui->showStartupPicker);
    m_ui->showStartupPicker->setChecked(m_presenter.showStartupPicker());
    m_ui->showStartupPicker->setEnabled(m_presenter.storeIsPresent());
}

void AppPrefsViewController::scrollbackLinesChanged(int lines)
{
    QSettings settings;
    ScrollbackSetting(settings).setLines(lines);
}
