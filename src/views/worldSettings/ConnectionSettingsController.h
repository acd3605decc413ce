#pragma once

#include <QWidget>

#include <memory>

class World;

namespace Ui {
class ConnectionSettingsController;
}

// The settings pane of a world's address: its name, host, port and log-on command, written into
// the world being edited as the player types. Names and hosts are kept trimmed; a port outside
// 1-65535 is not kept, and a line under the field says why.
class ConnectionSettingsController : public QWidget {
    Q_OBJECT

public:
    explicit ConnectionSettingsController(QWidget* parent = nullptr);
    ~ConnectionSettingsController() override;

    void setRepresentedObject(std::shared_ptr<World> world);
    // False while the port field holds no port.
    bool hasValidInput() const { return m_portIsValid; }

signals:
    void validityChanged(bool valid);

private:
    void showWorld();
    void nameEdited(const QString& text);
    void hostEdited(const QString& text);
    void hostFinished();
    void portEdited(const QString& text);

    std::unique_ptr<Ui::ConnectionSettingsController> m_ui;
    std::shared_ptr<World> m_world;
    bool m_portIsValid = true;
};
