#pragma once

#include "state/EchoSettings.h"

#include <QWidget>

#include <memory>

class World;

namespace Ui {
class InputSettingsController;
}

// The settings pane of the command input: what a sent command echoes in the output, and how many
// rows the input shows. The echo buttons show the world's flags as they are (both on for a world
// that carries both flags); a choice leaves the one the player picked.
class InputSettingsController : public QWidget {
    Q_OBJECT

public:
    explicit InputSettingsController(QWidget* parent = nullptr);
    ~InputSettingsController() override;

    void setRepresentedObject(std::shared_ptr<World> world);

private:
    void showWorld();
    void echoRadioButtonChanged(EchoSettings::Choice choice);

    std::unique_ptr<Ui::InputSettingsController> m_ui;
    std::shared_ptr<World> m_world;
};
