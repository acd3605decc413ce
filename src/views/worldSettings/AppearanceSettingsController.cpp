/*
 * Shows a world's fonts in two popups and two size boxes, writes each change back into the world
 * by key, and draws a preview of a sample text through a fresh output pipeline. The constructor
 * places the preview and lists the installed families once. setRepresentedObject then swaps the
 * world, watches its property changes and fills the controls. Controls are filled with their
 * signals blocked, so showing a world never writes into it. The preview is redrawn only while the
 * pane is visible, and again each time it is shown.
 */
#include "views/worldSettings/AppearanceSettingsController.h"

#include "model/World.h"
#include "output/OutputPipeline.h"
#include "ui_AppearanceSettingsController.h"
#include "views/OutputViewController.h"

#include <QFile>
#include <QFontDatabase>
#include <QSignalBlocker>
#include <QVBoxLayout>

AppearanceSettingsController::AppearanceSettingsController(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::AppearanceSettingsController>())
    , m_outputView(new OutputViewController(this))
{
    m_ui->setupUi(this);
    m_outputView->setObjectName(QStringLiteral("outputView"));
    m_outputView->setMinimumHeight(160);
    // The preview fills the designer's holder with no margins.
    auto* previewLayout = new QVBoxLayout(m_ui->previewHolder);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->addWidget(m_outputView);
    // Families are read once per pane; showWorld fills the popups for each world from these two
    // lists.
    fillFontPopups();
    connect(m_ui->fontPopup, &QComboBox::activated, this,
            [this] { fontChosen(*m_ui->fontPopup, "fontName"); });
    connect(m_ui->monoFontPopup, &QComboBox::activated, this,
            [this] { fontChosen(*m_ui->monoFontPopup, "monoFontName"); });
    connect(m_ui->fontSize, &QDoubleSpinBox::valueChanged, this, [this](double size) {
        if (m_world)
            m_world->setValueForKey(QStringLiteral("fontSize"), size);
    });
    connect(m_ui->monoFontSize, &QDoubleSpinBox::valueChanged, this, [this](double size) {
        if (m_world)
            m_world->setValueForKey(QStringLiteral("monoFontSize"), size);
    });
}

AppearanceSettingsController::~AppearanceSettingsController()
{
    // The pipeline writes into the preview.
    m_pipeline.reset();
}

void AppearanceSettingsController::fillFontPopups()
{
    // The fixed-pitch list keeps the order of the full list and feeds only the monospace popup.
    m_families = QFontDatabase::families();
    for (const QString& family : std::as_const(m_families))
        if (QFontDatabase::isFixedPitch(family))
            m_fixedPitchFamilies.append(family);
}

void AppearanceSettingsController::fillPopup(QComboBox& popup, const QStringList& families,
                                             const QString& worldFamily)
{
    // While the list is cleared and refilled, its index changes reach no listener.
    const QSignalBlocker blocker(&popup);
    popup.clear();
    const std::vector<FontPopupEntries::Entry> entries =
        FontPopupEntries::entriesFor(families, worldFamily);
    for (const FontPopupEntries::Entry& entry : entries)
        popup.addItem(entry.title, entry.family);
    popup.setCurrentIndex(FontPopupEntries::indexOf(entries, worldFamily));
}

void AppearanceSettingsController::setRepresentedObject(std::shared_ptr<World> world)
{
    // Dropping the old connection first keeps a world that is no longer shown from redrawing this
    // preview.
    disconnect(m_worldChanges);
    m_world = std::move(world);
    if (m_world)
        m_worldChanges = connect(m_world.get(), &QuorlanObject::propertyChanged, this, [this] {
            // A hidden pane skips the redraw; showEvent catches up when it is shown.
            if (isVisible())
                refreshPreview();
        });
    showWorld();
}

void AppearanceSettingsController::showWorld()
{
    // With no world the pane is disabled and keeps whatever it showed before.
    setEnabled(m_world != nullptr);
    if (!m_world)
        return;
    fillPopup(*m_ui->fontPopup, m_families, m_world->fontName());
    fillPopup(*m_ui->monoFontPopup, m_fixedPitchFamilies, m_world->monoFontName());
    // Without these blockers, setValue would emit valueChanged and write the same sizes back into
    // the world.
    const QSignalBlocker sizeBlocker(m_ui->fontSize);
    const QSignalBlocker monoSizeBlocker(m_ui->monoFontSize);
    m_ui->fontSize->setValue(m_world->fontSize());
    m_ui->monoFontSize->setValue(m_world->monoFontSize());
    if (isVisible())
        refreshPreview();
}

void AppearanceSettingsController::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refreshPreview();
}

void AppearanceSettingsController::fontChosen(QComboBox& popup, const char* key)
{
    // A negative index means an empty popup. The family written is the item's data, not its shown
    // title.
    if (m_world && popup.currentIndex() >= 0)
        m_world->setValueForKey(QString::fromLatin1(key), popup.currentData().toString());
}

// A new pipeline each time, so the sample always starts a line of its own.
void AppearanceSettingsController::refreshPreview()
{
    if (!m_world)
        return;
    // Replacing the pipeline drops any state the previous one held about the view before the
    // sample is styled and written.
    m_pipeline = std::make_unique<OutputPipeline>(*m_outputView);
    m_pipeline->clear();
    m_pipeline->setStyle(*m_world);
    const QString sample = sampleText();
    if (!sample.isEmpty())
        m_pipeline->output(sample);
}

QString AppearanceSettingsController::sampleText() const
{
    QFile file(m_samplePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString sample = QString::fromUtf8(file.readAll());
    // Escapes written literally in the file become real characters, so the sample can carry ANSI
    // sequences. For example, a backslash-e followed by "[1mBold" and a backslash-n becomes ESC,
    // "[1mBold" and a line break.
    sample.replace(QLatin1String("\\n"), QStringLiteral("\n"));
    sample.replace(QLatin1String("\\e"), QStringLiteral("\x1b"));
    return sample;
}
