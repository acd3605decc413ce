#pragma once

class QSettings;

// How many lines a session window's output keeps. Kept with the desktop's own settings rather
// than in the preferences file, whose format other programs read.
class ScrollbackSetting {
public:
    static constexpr int minimumLines = 100;
    static constexpr int maximumLines = 1000000;

    // The settings must outlive this.
    explicit ScrollbackSetting(QSettings& settings);

    // The default when nothing usable is stored; a stored value beyond the bounds is brought
    // within them.
    int lines() const;
    void setLines(int lines);

private:
    static int bounded(int lines);

    QSettings& m_settings;
};
