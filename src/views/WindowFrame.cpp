#include "views/WindowFrame.h"

#include <QSettings>
#include <QWidget>

bool WindowFrame::restore(QWidget& window) const
{
    if (m_name.isEmpty())
        return false;
    const QByteArray frame = QSettings().value(m_name).toByteArray();
    return !frame.isEmpty() && window.restoreGeometry(frame);
}

void WindowFrame::save(const QWidget& window) const
{
    if (!m_name.isEmpty())
        QSettings().setValue(m_name, window.saveGeometry());
}
