#pragma once

#include "model/Macro.h"
#include "model/ModelManager.h"

// A list of macros: "VARIABLES" holding "MACRO" elements.
using MacroMan = ModelManager<Macro>;
