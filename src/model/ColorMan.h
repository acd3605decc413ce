#pragma once

#include "ModelManager.h"
#include "QuorColor.h"

// The preferences' colour table: "COLORS" holding "COLOR" elements.
using ColorMan = ModelManager<QuorColor>;
