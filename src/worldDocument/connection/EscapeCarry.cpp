#include "worldDocument/connection/EscapeCarry.h"

#include "output/ControlSequenceSyntax.h"

#include <utility>

namespace {

constexpr char16_t esc = ControlSequenceSyntax::esc;
using Role = ControlSequenceSyntax::Role;

Role roleOf(QChar character)
{
    return ControlSequenceSyntax::roleOf(character.unicode());
}

// Where the text after a dropped sequence starts: after its final byte, or at the character that
// stopped it (a line end stays). -1 when the text ends inside the sequence.
qsizetype endOfDroppedSequence(QStringView text)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        switch (roleOf(text[at])) {
        case Role::final:
            return at + 1;
        case Role::stop:
            return at;
        default:
            break;
        }
    }
    return -1;
}

} // namespace

qsizetype EscapeCarry::unfinishedSequenceAt(QStringView text)
{
    // An ESC ends any sequence before it, so only the last ESC can start an unfinished one.
    const qsizetype at = text.lastIndexOf(QChar(esc));
    if (at < 0)
        return -1;
    // In a run of ESCs each takes the next as its one character, so the last ESC of the run
    // starts an escape of its own only when an even number come before it.
    qsizetype runStart = at;
    while (runStart > 0 && text[runStart - 1].unicode() == esc)
        --runStart;
    if ((at - runStart) % 2 != 0)
        return -1;
    if (at + 1 == text.size())
        return at;
    // ESC and one character is complete; so is an ESC whose control goes on as text.
    if (text[at + 1] != u'[')
        return -1;
    for (qsizetype i = at + 2; i < text.size(); ++i) {
        const Role role = roleOf(text[i]);
        if (role == Role::final || role == Role::stop)
            return -1;
    }
    return at;
}

QString EscapeCarry::pass(QString text)
{
    if (m_dropping) {
        const qsizetype keptFrom = endOfDroppedSequence(text);
        if (keptFrom < 0)
            return {};
        m_dropping = false;
        text.remove(0, keptFrom);
    }
    if (!m_carried.isEmpty())
        text.prepend(std::exchange(m_carried, QString()));
    const qsizetype at = unfinishedSequenceAt(text);
    if (at < 0)
        return text;
    if (text.size() - at > longestSequence)
        m_dropping = true;
    else
        m_carried = text.sliced(at);
    text.truncate(at);
    return text;
}

void EscapeCarry::clear()
{
    m_carried.clear();
    m_dropping = false;
}
