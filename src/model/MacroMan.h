#pragma once

#include "Macro.h"
#include "ModelManager.h"

// A list of macros: "VARIABLES" holding "MACRO" elements.
using MacroMan = ModelManager<Macro>;
