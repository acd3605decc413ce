#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class World;

namespace Ui {
class WorldSettingsController;
}

// The world settings sheet: panes that edit a copy of a document's world, which the owner takes
// on Apply and drops on Cancel. The sheet reports its end once, either way.
class WorldSettingsController : public QDialog {
    Q_OBJECT

public:
    // Accepted with the edited copy, or not accepted with none.
    using CompletionHandler = std::function<void(bool accepted, std::shared_ptr<World> world)>;

    explicit WorldSettingsController(QWidget* parent = nullptr);
    ~WorldSettingsController() override;

    void setCompletionHandler(CompletionHandler handler)
    {
        m_completionHandler = std::move(handler);
    }
    // The copy every pane edits.
    void setEditedWorld(std::shared_ptr<World> world);
    const std::shared_ptr<World>& editedWorld() const { return m_editedWorld; }
    // A world the document may not change is shown, every control and Apply disabled.
    void setReadOnly(bool readOnly);

    void applyWorldSetting();
    void cancelWorldSetting();

private:
    void updateApply();
    void complete(bool accepted);

    std::unique_ptr<Ui::WorldSettingsController> m_ui;
    std::shared_ptr<World> m_editedWorld;
    CompletionHandler m_completionHandler;
    bool m_readOnly = false;
};
