#pragma once
// Placeholder: replaced by the macro record.
#include "QuorlanObject.h"
class Macro : public QuorlanObject {
    Q_OBJECT
public:
    static QString xmlContainerName() { return QStringLiteral("VARIABLES"); }
    static QString xmlElementName() { return QStringLiteral("MACRO"); }
};
