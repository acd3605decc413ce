#include "output/OutputScripts.h"

#include <array>

namespace {

constexpr QStringView scrollToEnd =
    u"window.scrollTo({ left: 0, top: document.body.scrollHeight, behavior: \"smooth\" });";

// Which characters need an escape inside a double-quoted literal: the quotes, the backslash, line
// terminators and "<" (only before "/" or "!"). Most of server text needs none, so the table
// keeps the common case to one lookup.
constexpr std::array<bool, 128> asciiNeedingAttention = [] {
    std::array<bool, 128> table{};
    for (const char c : {'\\', '"', '\'', '\n', '\r', '<'})
        table[static_cast<unsigned char>(c)] = true;
    return table;
}();

bool needsAttention(char16_t c)
{
    return c < 128 ? asciiNeedingAttention[c] : (c == 0x2028 || c == 0x2029);
}

// The escape for the character at `at`; empty when it stands for itself.
QStringView escapeFor(QStringView text, qsizetype at)
{
    switch (text[at].unicode()) {
    case u'\\':
        return u"\\\\";
    case u'"':
        return u"\\\"";
    case u'\'':
        return u"\\'";
    case u'\n':
        return u"\\n";
    case u'\r':
        return u"\\r";
    case 0x2028:
        return u"\\u2028";
    case 0x2029:
        return u"\\u2029";
    default: {
        // "</script" or "<!--" would end or confuse a script element holding the script.
        const bool opensTag =
            at + 1 < text.size() && (text[at + 1] == u'/' || text[at + 1] == u'!');
        return opensTag ? QStringView(u"\\x3C") : QStringView();
    }
    }
}

constexpr qsizetype wrappingLength = 24;

} // namespace

QString OutputScripts::newLine(QStringView html, std::int64_t appendID, LineEnd lineEnd,
                               LineStart lineStart)
{
    QString opening = lineEnd == LineEnd::open ? QStringLiteral("<pre id=%1>").arg(appendID)
                                               : QStringLiteral("<pre>");
    QString script;
    script.reserve(html.size() + 256 + wrappingLength);
    script += u"var i = document.createElement('div');\n";
    script += lineStart == LineStart::continuation
                  ? u"i.setAttribute('class', 'reset bg-reset continuation');\n"
                  : u"i.setAttribute('class', 'reset bg-reset');\n";
    script += u"i.innerHTML = ";
    appendStringLiteral(script, opening);
    script += u" + ";
    appendStringLiteral(script, html);
    script += u" + \"</pre>\";\n"
              u"document.body.appendChild(i);\n";
    script += scrollToEnd;
    return script;
}

QString OutputScripts::continuedLine(QStringView html, std::int64_t appendID)
{
    const QString id = QString::number(appendID);
    QString script;
    script.reserve(html.size() + 320 + wrappingLength);
    script += u"var h = ";
    appendStringLiteral(script, html);
    script += u";\nvar elem = document.getElementById(\"";
    script += id;
    script += u"\");\n"
              u"if (elem !== null) {\n"
              u"    elem.insertAdjacentHTML('beforeend', h);\n"
              u"} else {\n"
              u"    webkit.messageHandlers.logging.postMessage(\"failed to append text \" + h + "
              u"\" at ";
    script += id;
    script += u"\");\n"
              u"}\n";
    script += scrollToEnd;
    return script;
}

QString OutputScripts::clear()
{
    return QStringLiteral("document.body.innerHTML = ''\n") + scrollToEnd.toString();
}

QString OutputScripts::scroll(Scroll scroll)
{
    switch (scroll) {
    case Scroll::pageUp:
        return QStringLiteral(
            "window.scrollBy(0, -0.875 * document.scrollingElement.clientHeight);");
    case Scroll::pageDown:
        return QStringLiteral(
            "window.scrollBy(0, 0.875 * document.scrollingElement.clientHeight);");
    case Scroll::top:
        return QStringLiteral("window.scrollTo(0, 0);");
    case Scroll::end:
        return QStringLiteral("window.scrollTo(0, document.scrollingElement.scrollHeight);");
    }
    return {};
}

QString OutputScripts::remakeLineWhenContinued(std::int64_t appendID)
{
    return QStringLiteral("quorlanOutput.remakeWhenContinued(%1);").arg(appendID);
}

QString OutputScripts::installStyleSheet(QStringView styleSheet)
{
    // The sheet is the element's text, never parsed as HTML: font names come from the world
    // file, and a literal keeps them from ending the string.
    QString script = QStringLiteral("var ss = document.getElementById('head-style');\n"
                                    "if (ss !== null) {\n"
                                    "ss.remove();\n"
                                    "}\n"
                                    "var s = document.createElement('style');\n"
                                    "s.id = 'head-style';\n"
                                    "s.textContent = ");
    appendStringLiteral(script, styleSheet);
    script += u";\ndocument.head.appendChild(s);";
    return script;
}

QString OutputScripts::documentHtmlExpression()
{
    return QStringLiteral("document.documentElement.outerHTML.toString()");
}

QString OutputScripts::wrapped(QString script)
{
    // In place: the scripts leave room for it, so the text is moved rather than copied.
    script.prepend(u"(function() {");
    script.append(u"; })();");
    return script;
}

QString OutputScripts::stringLiteral(QStringView text)
{
    QString literal;
    literal.reserve(text.size() + 2);
    appendStringLiteral(literal, text);
    return literal;
}

void OutputScripts::appendStringLiteral(QString& script, QStringView text)
{
    // Written straight into room for the longest escapes ("\u2028" is six characters for one),
    // then cut to what was written: a fragment is mostly text that stands for itself.
    constexpr qsizetype longestEscape = 6;
    const qsizetype start = script.size();
    script.resize(start + 2 + text.size() * longestEscape);
    char16_t* const begin = reinterpret_cast<char16_t*>(script.data());
    char16_t* out = begin + start;
    *out++ = u'"';
    const char16_t* const characters = text.utf16();
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t c = characters[at];
        const QStringView escape = needsAttention(c) ? escapeFor(text, at) : QStringView();
        if (escape.isEmpty()) {
            *out++ = c;
            continue;
        }
        for (const QChar e : escape)
            *out++ = e.unicode();
    }
    *out++ = u'"';
    script.truncate(out - begin);
}
