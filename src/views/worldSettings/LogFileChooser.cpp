/*
 * Builds a non-native save dialog with a wrapping message under its grid. On accept, it makes the
 * named file, then either closes or shows the error in that message and stays open.
 */
#include "views/worldSettings/LogFileChooser.h"

#include "state/LogFileSettings.h"

#include <QGridLayout>
#include <QLabel>

LogFileChooser::LogFileChooser(QWidget* parent)
    : QFileDialog(parent, title.toString())
{
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    // The platform's own dialog has no room for the message, nor a say in accepting.
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::DontConfirmOverwrite);
    setNameFilter(tr("Text files (*.txt)"));
    setDefaultSuffix(QStringLiteral("txt"));
    setLabelText(QFileDialog::Accept, prompt.toString());
    m_message = new QLabel(message.toString(), this);
    m_message->setObjectName(QStringLiteral("chooserMessage"));
    m_message->setWordWrap(true);
    // The message takes a new bottom row across every column. If the layout is not a grid, the
    // label goes into no layout.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_message, grid->rowCount(), 0, 1, grid->columnCount());
}

QString LogFileChooser::chosenPath() const
{
    // Only the first selected file counts; with none, the path is empty.
    return LogFileSettings::withLogSuffix(selectedFiles().value(0));
}

void LogFileChooser::accept()
{
    const QString path = chosenPath();
    // An empty name or a folder is left to QFileDialog's own handling, without making a file.
    if (path.isEmpty() || QFileInfo(path).isDir()) {
        QFileDialog::accept();
        return;
    }
    const Result<void> made = LogFileSettings::createLogFile(path);
    if (!made) {
        // The dialog stays open, showing the error, so another place can be picked.
        m_message->setText(made.error().message);
        return;
    }
    QFileDialog::accept();
}
