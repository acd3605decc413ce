#pragma once
// Placeholder: replaced by the trigger record.
#include "QuorlanObject.h"
class Trigger : public QuorlanObject {
    Q_OBJECT
public:
    static QString xmlContainerName() { return QStringLiteral("TRIGGERS"); }
    static QString xmlElementName() { return QStringLiteral("TRIGGER"); }
};
