/*
 * Collects a name, host and port for a new world. Each edit goes to WorldWizardController, and the
 * Done button and the port problem are redrawn from it. Ending goes through end() or closeEvent,
 * both guarded by m_ended, so the completion runs at most once. end reports the outcome and
 * closes; a close that did not come through end reports a cancel. WA_DeleteOnClose makes every
 * close delete the window.
 */
#include "views/worldPicker/WorldWizardViewController.h"

#include "state/ConnectionInput.h"
#include "ui_WorldWizardViewController.h"

#include <QCloseEvent>
#include <QShortcut>

WorldWizardViewController::WorldWizardViewController(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_ui(std::make_unique<Ui::WorldWizardViewController>())
{
    m_ui->setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    // The port field starts with the port of the controller's new world.
    m_ui->portField->setText(QString::number(m_controller.world()->port()));
    m_ui->portProblem->hide();
    connect(m_ui->nameField, &QLineEdit::textEdited, this, &WorldWizardViewController::nameEdited);
    connect(m_ui->hostField, &QLineEdit::textEdited, this, &WorldWizardViewController::hostEdited);
    connect(m_ui->hostField, &QLineEdit::editingFinished, this,
            &WorldWizardViewController::hostFinished);
    connect(m_ui->portField, &QLineEdit::textEdited, this, &WorldWizardViewController::portEdited);
    // Return in any field finishes, as in a dialog, once the world may be added.
    for (QLineEdit* field : {m_ui->nameField, m_ui->hostField, m_ui->portField})
        connect(field, &QLineEdit::returnPressed, this, [this] {
            if (m_controller.canFinish())
                done();
        });
    connect(m_ui->doneButton, &QPushButton::clicked, this, &WorldWizardViewController::done);
    connect(m_ui->cancelButton, &QPushButton::clicked, this, &WorldWizardViewController::cancel);
    auto* escape = new QShortcut(QKeySequence::Cancel, this);
    // WindowShortcut makes Escape act in whichever child of this window has focus.
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &WorldWizardViewController::cancel);
    showState();
}

WorldWizardViewController::~WorldWizardViewController() = default;

void WorldWizardViewController::nameEdited(const QString& text)
{
    m_controller.setName(text);
    showState();
}

void WorldWizardViewController::hostEdited(const QString& text)
{
    m_controller.setHost(text);
    showState();
}

// A whole address is taken as it is typed but split only once the player leaves the field, so
// that a port being typed never jumps to the port field half-way.
void WorldWizardViewController::hostFinished()
{
    const ConnectionInput::Address address = ConnectionInput::addressFrom(m_ui->hostField->text());
    // With no port in the text, for example a bare host name, the host stays as typed.
    if (!address.port)
        return;
    m_ui->hostField->setText(address.host);
    m_ui->portField->setText(QString::number(*address.port));
    m_controller.setHost(address.host);
    // The port is read back from the field, so the controller gets the same text the field shows.
    m_controller.setPortText(m_ui->portField->text());
    showState();
}

void WorldWizardViewController::portEdited(const QString& text)
{
    m_controller.setPortText(text);
    showState();
}

void WorldWizardViewController::showState()
{
    // portProblem is empty when the port is acceptable, and the label is then hidden.
    m_ui->doneButton->setEnabled(m_controller.canFinish());
    const QString& problem = m_controller.portProblem();
    m_ui->portProblem->setText(problem);
    m_ui->portProblem->setVisible(!problem.isEmpty());
}

void WorldWizardViewController::done()
{
    // done() is public, so it checks canFinish itself instead of relying on the button's state.
    if (m_controller.canFinish())
        end(true);
}

void WorldWizardViewController::cancel()
{
    end(false);
}

void WorldWizardViewController::closeEvent(QCloseEvent* event)
{
    if (!m_ended) {
        // A close that came through end has already been reported. Any other close, such as from
        // the title bar, counts as a cancel.
        m_ended = true;
        if (m_completion)
            m_completion(false, nullptr);
    }
    QWidget::closeEvent(event);
}

void WorldWizardViewController::end(bool accepted)
{
    if (m_ended)
        return;
    // Set before the callback and close(), so closeEvent skips its own report.
    m_ended = true;
    if (m_completion)
        m_completion(accepted, accepted ? m_controller.world() : nullptr);
    close();
}
