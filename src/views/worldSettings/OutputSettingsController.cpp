/*
 * Edits a world's logging switch, its append or overwrite mode and its log path, and shows under
 * the path why a session would not be logged. The path is written through setLogfilePath rather
 * than by key. A non-blocking LogFileChooser, one at a time, can name the file. When the chooser
 * reports a file, fileChosen makes it and only then stores the path. Each change re-runs
 * showReason, so the reason line follows the world's state.
 */
#include "views/worldSettings/OutputSettingsController.h"

#include "model/World.h"
#include "state/LogFileSettings.h"
#include "ui_OutputSettingsController.h"
#include "views/worldSettings/LogFileChooser.h"

OutputSettingsController::OutputSettingsController(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::OutputSettingsController>())
{
    m_ui->setupUi(this);
    connect(m_ui->loggingEnabled, &QCheckBox::toggled, this, [this](bool enabled) {
        if (m_world)
            m_world->setValueForKey(QStringLiteral("loggingEnabled"), enabled);
        // The reason depends on whether logging is on, so it is recomputed with every toggle.
        showReason();
    });
    // Only the append button is watched. Moving between the two radios toggles it either way, and
    // not-append is read as overwrite.
    connect(m_ui->appendLoggingRadio, &QRadioButton::toggled, this,
            &OutputSettingsController::loggingRadioButtonChanged);
    connect(m_ui->logfilePath, &QLineEdit::editingFinished, this, [this] {
        // A typed path gets the log suffix when it has none, then follows the same path as a
        // chosen one.
        setLogfilePath(LogFileSettings::withLogSuffix(m_ui->logfilePath->text().trimmed()));
    });
    connect(m_ui->fileSaveButton, &QPushButton::clicked, this,
            &OutputSettingsController::fileSaveAction);
}

OutputSettingsController::~OutputSettingsController()
{
    // The QPointer is null once a closed chooser has deleted itself, so this deletes only one
    // still open.
    delete m_chooser;
}

void OutputSettingsController::setRepresentedObject(std::shared_ptr<World> world)
{
    m_world = std::move(world);
    showWorld();
}

QString OutputSettingsController::logfilePath() const
{
    return m_world ? m_world->logfilePath() : QString();
}

void OutputSettingsController::setLogfilePath(const QString& path)
{
    if (!m_world)
        return;
    // The path is not one of the world's by-name properties: a world file must not be able to
    // point it anywhere through a binding.
    m_world->setLogfilePath(path.trimmed());
    // The field shows the value the world kept, not the text that was typed.
    m_ui->logfilePath->setText(m_world->logfilePath());
    showReason();
}

void OutputSettingsController::showWorld()
{
    setEnabled(m_world != nullptr);
    if (!m_world)
        return;
    // Blocked so that loading the world does not write its own values back. The overwrite radio
    // has no connection to block.
    const QSignalBlocker enabledBlocker(m_ui->loggingEnabled);
    const QSignalBlocker appendBlocker(m_ui->appendLoggingRadio);
    m_ui->loggingEnabled->setChecked(m_world->loggingEnabled());
    m_ui->appendLoggingRadio->setChecked(m_world->loggingType() == LoggingType::append);
    m_ui->overwriteLoggingRadio->setChecked(m_world->loggingType() == LoggingType::overwrite);
    m_ui->logfilePath->setText(m_world->logfilePath());
    showReason();
}

// `problem` comes first: it says why the last choice was not taken.
void OutputSettingsController::showReason(const QString& problem)
{
    // A non-empty problem wins. For example, a failed file creation shows its error message even
    // if whyNotLogged would have said nothing. Only with no problem and a world is the reason
    // computed.
    const QString reason =
        !problem.isEmpty() || !m_world
            ? problem
            : LogFileSettings::whyNotLogged(m_world->loggingEnabled(), m_world->logfilePath());
    m_ui->loggingReason->setText(reason);
    m_ui->loggingReason->setVisible(!reason.isEmpty());
}

void OutputSettingsController::loggingRadioButtonChanged()
{
    if (!m_world)
        return;
    const LoggingType type =
        m_ui->appendLoggingRadio->isChecked() ? LoggingType::append : LoggingType::overwrite;
    // The mode is stored under its key as an int.
    m_world->setValueForKey(QStringLiteral("loggingType"), static_cast<int>(type));
}

// The chooser does not hold up the sheet: the player may look at the other panes meanwhile.
void OutputSettingsController::fileSaveAction()
{
    // A second press brings the open chooser forward instead of making another.
    if (m_chooser) {
        m_chooser->raise();
        m_chooser->activateWindow();
        return;
    }
    m_chooser = new LogFileChooser(this);
    // The chooser deletes itself on close, which nulls the QPointer.
    m_chooser->setAttribute(Qt::WA_DeleteOnClose);
    if (m_world && !m_world->logfilePath().isEmpty())
        m_chooser->selectFile(m_world->logfilePath());
    connect(m_chooser, &QFileDialog::fileSelected, this, &OutputSettingsController::fileChosen);
    // It is deleted later; a new visit gets a new chooser.
    connect(m_chooser, &QDialog::finished, this, [this] { m_chooser = nullptr; });
    m_chooser->open();
}

void OutputSettingsController::fileChosen(const QString& chosen)
{
    if (chosen.isEmpty() || !m_world)
        return;
    const QString path = LogFileSettings::withLogSuffix(chosen);
    // A failure keeps the world's old path and shows the error in place of the usual reason.
    const Result<void> made = LogFileSettings::createLogFile(path);
    if (!made) {
        showReason(made.error().message);
        return;
    }
    setLogfilePath(path);
}
