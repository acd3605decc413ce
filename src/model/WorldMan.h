#pragma once

#include "model/ModelManager.h"
#include "model/World.h"

// A list of worlds: "WORLDS" holding "WORLD" elements.
using WorldMan = ModelManager<World>;
