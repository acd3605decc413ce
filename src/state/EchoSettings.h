#pragma once

#include "model/WorldFlags.h"

// What the echo pane shows and writes: three radio buttons over two of a world's flags. A world
// may carry both flags (older files do), and then both of their buttons show on, so the player
// sees what the world holds until choosing.
class EchoSettings {
public:
    enum class Choice { noEcho, echoCROnly, echoAll };

    struct Radios {
        bool noEcho = false;
        bool echoCROnly = false;
        bool echoAll = false;

        friend bool operator==(const Radios&, const Radios&) = default;
    };

    static Radios radiosFor(WorldFlags flags);
    // The flags after a choice: exactly one of the two echo flags, or neither; the others kept.
    static WorldFlags flagsAfter(WorldFlags flags, Choice choice);
};
