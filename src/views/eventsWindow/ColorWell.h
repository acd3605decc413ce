#pragma once

#include "model/Color.h"

#include <QColor>
#include <QToolButton>

class QColorDialog;

// A button that shows a colour and lets the player pick another in the colour dialog. Only an
// accepted dialog reports a colour, so a whole visit to the dialog is one edit however long the
// player browses in it.
class ColorWell : public QToolButton {
    Q_OBJECT

public:
    explicit ColorWell(QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // The dialog of the visit in progress, none between visits.
    QColorDialog* openDialog() const { return m_dialog; }

    static QColor toQColor(const Color& color);
    static Color fromQColor(const QColor& color);

signals:
    void colorChosen(const QColor& color);

private:
    void openColorDialog();
    void showSwatch();

    QColor m_color;
    QColorDialog* m_dialog = nullptr;
};
