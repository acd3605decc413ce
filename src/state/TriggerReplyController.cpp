/*
 * Reads and edits the bound trigger's reply text and echo flag.
 */
#include "state/TriggerReplyController.h"

bool TriggerReplyController::echoOutput() const
{
    return trigger() && trigger()->echoReply();
}

void TriggerReplyController::setEchoOutput(bool echoOutput) const
{
    // Sent only on a real change, since the toggle flips the flag.
    if (echoOutput != this->echoOutput())
        dispatch(TriggerAction::ToggleEchoOutput{});
}

QString TriggerReplyController::replyText() const
{
    return trigger() ? trigger()->reply().value_or(QString()) : QString();
}

void TriggerReplyController::setReplyText(const QString& text) const
{
    dispatch(TriggerAction::SetReplyText{text});
}
