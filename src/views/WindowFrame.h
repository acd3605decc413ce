#pragma once

#include <QString>

#include <utility>

class QRect;
class QRectF;
class QWidget;

// A window's frame (size, place, maximised) kept between runs under a name in the application's
// settings. A frame kept or stored anywhere is fitted to the screen there is now before a window
// takes it: one larger than the screen would take more memory to draw than there is.
class WindowFrame {
public:
    explicit WindowFrame(QString name)
        : m_name(std::move(name))
    {}

    // False, leaving the window as it is, when nothing usable was saved under the name.
    bool restore(QWidget& window) const;
    void save(const QWidget& window) const;

    // Gives `window` the content area `content` (place and size) fitted to the available area of
    // the screen it falls on, or of the primary screen; returns the area it was given.
    static QRect placeFitted(QWidget& window, const QRectF& content);

private:
    QString m_name;
};
