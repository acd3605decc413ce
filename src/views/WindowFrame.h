#pragma once

#include <QString>

#include <utility>

class QWidget;

// A window's frame (size, place, maximised) kept between runs under a name in the application's
// settings.
class WindowFrame {
public:
    explicit WindowFrame(QString name)
        : m_name(std::move(name))
    {}

    // False, leaving the window as it is, when nothing usable was saved under the name.
    bool restore(QWidget& window) const;
    void save(const QWidget& window) const;

private:
    QString m_name;
};
