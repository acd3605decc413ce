#pragma once

#include <QFileDialog>

class QLabel;

// The chooser of a session log file. It makes the file the player names as it closes, since the
// session logs only to a file that is there, and stays open with the reason when the file cannot
// be made (a folder that cannot be written), so the player can pick another place at once. An
// existing file is taken as it is: choosing it points the log at it, nothing is replaced.
class LogFileChooser : public QFileDialog {
    Q_OBJECT

public:
    static constexpr QStringView title = u"Set your log file's location";
    static constexpr QStringView message = u"Choose a folder and a name to store your log.";
    static constexpr QStringView prompt = u"Set now";

    explicit LogFileChooser(QWidget* parent = nullptr);

    // The path the player named, with ".txt" when the name has no suffix.
    QString chosenPath() const;

public slots:
    void accept() override;

private:
    QLabel* m_message = nullptr;
};
