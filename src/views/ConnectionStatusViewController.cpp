/*
 * Builds one of two fixed panes shown in place of the command input. The kind given at
 * construction decides which controls are visible and which button takes the keyboard first. It
 * also decides which of setAddress or setReason may change the message. Both setters end in
 * showMessage, which keeps the visible label and the widget's accessible name the same. The three
 * buttons only re-emit their clicks as the pane's signals, for whoever connects them.
 */
#include "views/ConnectionStatusViewController.h"

#include "ui_ConnectionStatusViewController.h"

ConnectionStatusViewController::ConnectionStatusViewController(Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_ui(std::make_unique<Ui::ConnectionStatusViewController>())
{
    m_ui->setupUi(this);
    const bool connecting = kind == Kind::connecting;
    setObjectName(connecting ? QStringLiteral("connectingPane")
                             : QStringLiteral("disconnectedPane"));
    m_ui->progress->setVisible(connecting);
    m_ui->stopButton->setVisible(connecting);
    m_ui->connectButton->setVisible(!connecting);
    m_ui->closeButton->setVisible(!connecting);
    // Gives the pane its first message at once: "Connecting…" for the connecting kind, and,
    // through setReason, "Disconnected" for the other.
    setAddress({});
    // Return and the keypad's Enter press the focused button, as Space does: the keyboard lands
    // here when the input pane goes.
    for (QPushButton* button : {m_ui->connectButton, m_ui->stopButton, m_ui->closeButton})
        button->setAutoDefault(true);
    connect(m_ui->connectButton, &QPushButton::clicked, this,
            &ConnectionStatusViewController::connectAction);
    connect(m_ui->stopButton, &QPushButton::clicked, this,
            &ConnectionStatusViewController::stopAction);
    connect(m_ui->closeButton, &QPushButton::clicked, this,
            &ConnectionStatusViewController::closeAction);
}

ConnectionStatusViewController::~ConnectionStatusViewController() = default;

void ConnectionStatusViewController::focusFirstButton()
{
    // Picks the first visible button of this kind, so focus never lands on a hidden one.
    QPushButton* first = m_kind == Kind::connecting ? m_ui->stopButton : m_ui->connectButton;
    first->setFocus();
}

void ConnectionStatusViewController::setAddress(const QString& hostAndPort)
{
    // The disconnected pane shows no address; the call falls back to the plain "Disconnected"
    // message, replacing any reason already shown.
    if (m_kind == Kind::connecting)
        showMessage(hostAndPort.isEmpty() ? tr("Connecting…")
                                          : tr("Connecting to %1…").arg(hostAndPort));
    else
        setReason({});
}

void ConnectionStatusViewController::setReason(const QString& reason)
{
    // Ignored on the connecting pane, so a reason cannot overwrite its "Connecting to …" message.
    if (m_kind == Kind::disconnected)
        showMessage(reason.isEmpty() ? tr("Disconnected") : tr("Disconnected: %1").arg(reason));
}

void ConnectionStatusViewController::showMessage(const QString& message)
{
    m_ui->message->setText(message);
    setAccessibleName(message);
}
