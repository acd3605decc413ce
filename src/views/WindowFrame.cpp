/*
 * Restores and saves a window's geometry under a settings key, and fits any placement into the
 * available area of a screen. restore reads the saved bytes and lets Qt apply them, then passes
 * the resulting content area through placeFitted. save writes the window's saveGeometry under the
 * same key. placeFitted runs the wanted area through FrameFit::bounded and FrameFit::fitted, with
 * a floor taken from the window's own minimums.
 */
#include "views/WindowFrame.h"

#include "model/FrameFit.h"

#include <QGuiApplication>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace {

// Below this a window is no use, whatever its layout would allow.
constexpr QSize smallestUsable(160, 120);

QRect availableAreaAround(const QRect& content)
{
    // The screen holding the rectangle's centre; null when that centre lies on no screen.
    QScreen* screen = QGuiApplication::screenAt(content.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // An empty rectangle when not even a primary screen exists.
    return screen ? screen->availableGeometry() : QRect();
}

// The title bar and borders, once the desktop has drawn them; none before the window shows.
QMargins decorationsOf(const QWidget& window)
{
    const QRect frame = window.frameGeometry();
    const QRect content = window.geometry();
    return {content.left() - frame.left(), content.top() - frame.top(),
            frame.right() - content.right(), frame.bottom() - content.bottom()};
}

} // namespace

bool WindowFrame::restore(QWidget& window) const
{
    // Without a name there is no key to read, so the caller keeps its own placement.
    if (m_name.isEmpty())
        return false;
    const QByteArray frame = QSettings().value(m_name).toByteArray();
    if (frame.isEmpty() || !window.restoreGeometry(frame))
        return false;
    // The content area is passed, not the frame, so the fit works on the same kind of rectangle
    // placeFitted is given elsewhere.
    placeFitted(window, window.geometry());
    return true;
}

void WindowFrame::save(const QWidget& window) const
{
    if (!m_name.isEmpty())
        QSettings().setValue(m_name, window.saveGeometry());
}

QRect WindowFrame::placeFitted(QWidget& window, const QRectF& content)
{
    const QRect wanted = FrameFit::bounded(content);
    // The largest of each dimension wins: a hint of 100x200 and a minimum of 0x0 give 160x200 once
    // smallestUsable is applied.
    const QSize minimum =
        window.minimumSizeHint().expandedTo(window.minimumSize()).expandedTo(smallestUsable);
    const QRect fitted = FrameFit::fitted(
        wanted, availableAreaAround(wanted).marginsRemoved(decorationsOf(window)), minimum);
    window.setGeometry(fitted);
    return fitted;
}
