#pragma once

#include "model/QuorlanObjectID.h"
#include "model/Trigger.h"
#include "reactions/TriggerSearch.h"

#include <QString>

// A trigger frozen for matching: its identity, name and fields as they were when it was
// compiled, and its search compiled once. Immutable, so the thread that reads the server's text
// can use it while the trigger itself is being edited.
class CompiledTrigger {
public:
    explicit CompiledTrigger(const Trigger& trigger);

    const QuorlanObjectID& objectID() const { return m_objectID; }
    const QString& name() const { return m_name; }
    const Trigger::Fields& fields() const { return m_fields; }
    const TriggerSearch& search() const { return m_search; }

    // Searches the line and rebuilds it: each match is removed, restyled, substituted or kept
    // as the trigger says. Returns whether anything matched; `matchedText` is always refilled
    // with the text this attempt collected (empty when nothing matched).
    bool match(QString& line, QString& matchedText) const;
    // The same, given the line's NFC form when the line is not in NFC (nullptr when it is): a
    // caller that tries many triggers on one line works it out once (CanonicalText::ofNonNfc).
    bool match(QString& line, QString& matchedText, const CanonicalText* nfcForm) const;

private:
    bool rebuild(QString& line, QString& matchedText, TriggerSearch::Outcome found) const;
    void appendMatch(QStringView match, bool isWholeLine, QString& result,
                     QString& matchedText) const;

    QuorlanObjectID m_objectID;
    QString m_name;
    Trigger::Fields m_fields;
    TriggerSearch m_search;
};
