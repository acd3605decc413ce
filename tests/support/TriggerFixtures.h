#pragma once

#include "model/Trigger.h"

#include <QString>

#include <memory>

// Small helpers for building triggers in tests, and for writing expected lines with the style's
// sequences as the readable markers "<on>" and "<off>".
namespace triggerFixtures {

inline const TrigTextStyle& boldStyle()
{
    static const TrigTextStyle style(TrigFace{TrigFace::bold}, std::nullopt, std::nullopt);
    return style;
}

inline std::shared_ptr<Trigger> makeTrigger(const QString& name, Trigger::Fields fields = {})
{
    return std::make_shared<Trigger>(name, std::nullopt, std::move(fields));
}

// "<on>" and "<off>" stand for the bold style's sequences.
inline QString withStyleMarkers(const char* text)
{
    return QString::fromUtf8(text)
        .replace(QStringLiteral("<on>"), boldStyle().on())
        .replace(QStringLiteral("<off>"), boldStyle().off());
}

} // namespace triggerFixtures
