#pragma once

#include <QStringView>

// Server text and commands end their lines with a line feed, a carriage return or both.
class LineEnds {
public:
    static bool endsWithOne(QStringView text)
    {
        return text.endsWith(u'\n') || text.endsWith(u'\r');
    }
};
