#pragma once

#include <QByteArray>

// The colourful text the demo world sends: banner, colour chart and flood spam. Lines end in CR LF.
class DemoText {
public:
    static QByteArray banner();
    static QByteArray colourChart();
    // One line of combat or room spam, varied by its number.
    static QByteArray floodLine(qint64 number);
};
