#pragma once

#include <QWidget>

#include <memory>

class ColorWell;
class QAbstractButton;
class World;

namespace Ui {
class DisplaySettingsController;
}

// The settings pane of how a world's text looks: its five colours, and whether the server's ANSI
// colours and HTML are shown.
class DisplaySettingsController : public QWidget {
    Q_OBJECT

public:
    explicit DisplaySettingsController(QWidget* parent = nullptr);
    ~DisplaySettingsController() override;

    void setRepresentedObject(std::shared_ptr<World> world);

private:
    void showWorld();
    void bindColor(ColorWell* well);
    void bindFlag(QAbstractButton* box);

    std::unique_ptr<Ui::DisplaySettingsController> m_ui;
    std::shared_ptr<World> m_world;
};
