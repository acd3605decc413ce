#pragma once

#include "state/TriggerBinding.h"

#include <QString>

// The reply sub-pane: the text sent back on a match and whether it is echoed.
class TriggerReplyController : public TriggerBinding {
public:
    using TriggerBinding::TriggerBinding;

    bool echoOutput() const;
    void setEchoOutput(bool echoOutput) const;

    QString replyText() const;
    void setReplyText(const QString& text) const;
};
