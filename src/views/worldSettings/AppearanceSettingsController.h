#pragma once

#include "state/FontPopupEntries.h"

#include <QMetaObject>
#include <QWidget>

#include <memory>
#include <vector>

class OutputPipeline;
class OutputViewController;
class QComboBox;
class World;

namespace Ui {
class AppearanceSettingsController;
}

// The settings pane of a world's fonts, over a preview of the output: a sample text through the
// output's own pipeline, styled as the world being edited would style it. Any change to that world,
// from this pane or another, redraws the preview.
class AppearanceSettingsController : public QWidget {
    Q_OBJECT

public:
    static constexpr QStringView defaultSamplePath = u":/appearance/Appearance.txt";

    explicit AppearanceSettingsController(QWidget* parent = nullptr);
    ~AppearanceSettingsController() override;

    void setRepresentedObject(std::shared_ptr<World> world);
    // Where the sample is read, at every redraw; a sample that cannot be read leaves the preview
    // empty but styled.
    void setSamplePath(const QString& path) { m_samplePath = path; }

    OutputViewController& outputView() { return *m_outputView; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillFontPopups();
    void fillPopup(QComboBox& popup, const QStringList& families, const QString& worldFamily);
    void showWorld();
    void fontChosen(QComboBox& popup, const char* key);
    void refreshPreview();
    QString sampleText() const;

    std::unique_ptr<Ui::AppearanceSettingsController> m_ui;
    OutputViewController* m_outputView;
    std::unique_ptr<OutputPipeline> m_pipeline;
    std::shared_ptr<World> m_world;
    QMetaObject::Connection m_worldChanges;
    QStringList m_families;
    QStringList m_fixedPitchFamilies;
    QString m_samplePath = defaultSamplePath.toString();
};
