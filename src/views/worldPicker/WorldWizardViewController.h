#pragma once

#include "state/WorldWizardController.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace Ui {
class WorldWizardViewController;
}

class World;

// The window that makes a new world: a name, a host and a port. It ends once, by Done (when the
// world is okay) or by Cancel, Escape or closing the window, tells its completion how, and
// deletes itself.
class WorldWizardViewController : public QWidget {
    Q_OBJECT

public:
    // With the world only when accepted.
    using Completion = std::function<void(bool accepted, std::shared_ptr<World> world)>;

    explicit WorldWizardViewController(QWidget* parent = nullptr);
    ~WorldWizardViewController() override;

    void setCompletion(Completion completion) { m_completion = std::move(completion); }
    const WorldWizardController& controller() const { return m_controller; }

    void done();
    void cancel();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void nameEdited(const QString& text);
    void hostEdited(const QString& text);
    void hostFinished();
    void portEdited(const QString& text);
    void showState();
    void end(bool accepted);

    std::unique_ptr<Ui::WorldWizardViewController> m_ui;
    WorldWizardController m_controller;
    Completion m_completion;
    bool m_ended = false;
};
