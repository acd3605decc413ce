#pragma once

#include "model/XmlElement.h"
#include "model/XmlSelection.h"

class World;

// The "WORLD" element of world documents and of the preferences' world list.
class WorldElement {
public:
    // Fills `world` from the element. Values that do not convert leave their field as it is;
    // unknown attributes are skipped with a diagnostic line.
    static void read(const XmlSelection& element, World& world);

    static XmlElement write(const World& world);
};
