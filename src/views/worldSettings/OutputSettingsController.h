#pragma once

#include "views/worldSettings/LogFileChooser.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class World;

namespace Ui {
class OutputSettingsController;
}

// The settings pane of the session log: whether the session is logged, whether the log is added
// to or started over, and its file. The chooser makes the file the player names, since the session
// logs only to a file that is there, and a line under the path says why a session would not be
// logged.
class OutputSettingsController : public QWidget {
    Q_OBJECT

public:
    explicit OutputSettingsController(QWidget* parent = nullptr);
    ~OutputSettingsController() override;

    void setRepresentedObject(std::shared_ptr<World> world);

    QString logfilePath() const;
    void setLogfilePath(const QString& path);

    // The chooser while it is open, none otherwise.
    LogFileChooser* fileChooser() const { return m_chooser; }

private:
    void showWorld();
    void showReason(const QString& problem = {});
    void loggingRadioButtonChanged();
    void fileSaveAction();
    void fileChosen(const QString& path);

    std::unique_ptr<Ui::OutputSettingsController> m_ui;
    std::shared_ptr<World> m_world;
    QPointer<LogFileChooser> m_chooser;
};
