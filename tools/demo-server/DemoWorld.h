#pragma once

#include <QMap>
#include <QString>

#include <vector>

// The handful of rooms players walk between.
class DemoWorld {
public:
    struct Room {
        QString name;
        QString description;
        QMap<QString, int> exits; // full direction name -> room index
    };

    DemoWorld();

    int startRoom() const { return 0; }
    const Room& room(int index) const { return m_rooms.at(static_cast<std::size_t>(index)); }

    // "n", "north", "go north" all mean north; empty when the word is no direction.
    static QString direction(const QString& word);

private:
    std::vector<Room> m_rooms;
};
