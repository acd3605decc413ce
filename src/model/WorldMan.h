#pragma once

#include "ModelManager.h"
#include "World.h"

// A list of worlds: "WORLDS" holding "WORLD" elements.
using WorldMan = ModelManager<World>;
