#include "views/eventsWindow/ColorWell.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

ColorWell::ColorWell(QWidget* parent)
    : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QToolButton::clicked, this, &ColorWell::openColorDialog);
    setColor(Qt::white);
}

void ColorWell::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    showSwatch();
}

void ColorWell::showSwatch()
{
    QPixmap swatch(iconSize());
    swatch.fill(m_color.isValid() ? m_color : QColor(Qt::transparent));
    // A frame in the text colour, so that a swatch of the button's own colour still shows.
    QPainter painter(&swatch);
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.drawRect(swatch.rect().adjusted(0, 0, -1, -1));
    painter.end();
    setIcon(swatch);
}

void ColorWell::openColorDialog()
{
    if (m_dialog)
        return;
    m_dialog = new QColorDialog(m_color, this);
    m_dialog->setObjectName(QStringLiteral("colorDialog"));
    m_dialog->setOption(QColorDialog::DontUseNativeDialog);
    m_dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_dialog->setWindowTitle(accessibleName());
    connect(m_dialog, &QColorDialog::colorSelected, this, &ColorWell::colorChosen);
    connect(m_dialog, &QObject::destroyed, this, [this] { m_dialog = nullptr; });
    // Window-modal and not waited for: the editor's window stays still while the dialog is up,
    // without a nested event loop.
    m_dialog->open();
}

QColor ColorWell::toQColor(const Color& color)
{
    const auto rgba = color.rgba();
    if (!rgba)
        return {};
    return QColor::fromRgbF(static_cast<float>(rgba->red), static_cast<float>(rgba->green),
                            static_cast<float>(rgba->blue), static_cast<float>(rgba->alpha));
}

Color ColorWell::fromQColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return Color::rgb(rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF());
}
