#include "views/preferences/AppPrefsViewController.h"

#include "state/ScrollbackSetting.h"
#include "ui_AppPrefsViewController.h"

#include <QSettings>
#include <QSignalBlocker>

AppPrefsViewController::AppPrefsViewController(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::AppPrefsViewController>())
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

AppPrefsViewController::~AppPrefsViewController()
{
    unsubscribe();
}

void AppPrefsViewController::setStore(AppPreferencesStore* store)
{
    const bool following = m_subscription.has_value();
    unsubscribe();
    m_store = store;
    if (following)
        subscribe();
    else
        showState();
}

void AppPrefsViewController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    subscribe();
}

void AppPrefsViewController::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    unsubscribe();
}

void AppPrefsViewController::subscribe()
{
    if (m_subscription || !m_store)
        return;
    // The state is not comparable, so every dispatch arrives, undo and redo included.
    m_subscription = m_store->subscribe([this](const AppPreferencesState&) { showState(); });
}

void AppPrefsViewController::unsubscribe()
{
    if (m_subscription && m_store)
        m_store->unsubscribe(*m_subscription);
    m_subscription.reset();
}

void AppPrefsViewController::showState()
{
    m_presenter = AppPrefsPresenter(m_store);
    const QSignalBlocker block(m_ui->showStartupPicker);
    m_ui->showStartupPicker->setChecked(m_presenter.showStartupPicker());
    m_ui->showStartupPicker->setEnabled(m_presenter.storeIsPresent());
}

void AppPrefsViewController::scrollbackLinesChanged(int lines)
{
    QSettings settings;
    ScrollbackSetting(settings).setLines(lines);
}
