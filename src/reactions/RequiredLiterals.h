#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Texts of which at least one occurs, after full Unicode case folding, in every text that a
// pattern matches. std::nullopt means none is known: the pattern must always be tried.
//
// Both sides are folded, so the texts hold for a search with or without case, and a line that
// holds none of them can skip the search. Missing a text a pattern needs only costs a search;
// naming a text it does not need would lose a match, so anything unclear yields std::nullopt.
class RequiredLiterals {
public:
    // A pattern in ICU's regular-expression syntax, compiled with or without
    // UREGEX_CASE_INSENSITIVE and no other flag. Free spacing ("(?x)") and comments yield
    // std::nullopt, as does anything ICU would refuse.
    static std::optional<QStringList> ofRegex(const QString& pattern);
    // A plain (literal) search text; std::nullopt for an empty text.
    static std::optional<QStringList> ofPlainText(const QString& text);
};
