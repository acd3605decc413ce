#pragma once

#include "model/ModelManager.h"
#include "model/QuorColor.h"

// The preferences' colour table: "COLORS" holding "COLOR" elements.
using ColorMan = ModelManager<QuorColor>;
