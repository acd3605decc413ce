#pragma once

#include "model/ModelManager.h"
#include "model/Trigger.h"

// A list of triggers: "TRIGGERS" holding "TRIGGER" elements.
using TriggerMan = ModelManager<Trigger>;
