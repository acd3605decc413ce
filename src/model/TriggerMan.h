#pragma once

#include "ModelManager.h"
#include "Trigger.h"

// A list of triggers: "TRIGGERS" holding "TRIGGER" elements.
using TriggerMan = ModelManager<Trigger>;
