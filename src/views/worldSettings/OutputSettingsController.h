#pragma once

#include <QFileDialog>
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
    static constexpr QStringView chooserTitle = u"Set your log file's location";
    static constexpr QStringView chooserMessage = u"Choose a folder and a name to store your log.";
    static constexpr QStringView chooserPrompt = u"Set now";

    explicit OutputSettingsController(QWidget* parent = nullptr);
    ~OutputSettingsController() override;

    void setRepresentedObject(std::shared_ptr<World> world);

    QString logfilePath() const;
    void setLogfilePath(const QString& path);

    // The chooser while it is open, none otherwise.
    QFileDialog* fileChooser() const { return m_chooser; }

private:
    void showWorld();
    void showReason(const QString& problem = {});
    void loggingRadioButtonChanged();
    void fileSaveAction();
    void fileChosen(const QString& path);

    std::unique_ptr<Ui::OutputSettingsController> m_ui;
    std::shared_ptr<World> m_world;
    QPointer<QFileDialog> m_chooser;
};
