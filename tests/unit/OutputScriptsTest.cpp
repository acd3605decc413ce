/*
 * Checks the JavaScript text that OutputScripts builds for the output document. This covers how a
 * string is quoted as a literal and the exact scripts that add a whole or open line, continue an
 * open line by its id, empty the body, replace the style sheet and wrap a script in its own
 * function. Expected strings are compared verbatim, so any change to a script's wording shows
 * here.
 */
#include "output/OutputScripts.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// text is the input, and literal is the whole quoted result, quotes included.
struct LiteralCase {
    const char* label;
    const char16_t* text;
    const char16_t* literal;
};

void PrintTo(const LiteralCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

class OutputScriptsLiteral : public testing::TestWithParam<LiteralCase> {};

TEST_P(OutputScriptsLiteral, QuotesTextWithoutChangingIt)
{
    EXPECT_EQ(OutputScripts::stringLiteral(QStringView(GetParam().text)),
              QStringView(GetParam().literal));
}

// Double quotes, backslashes, single quotes and the four line terminators are backslash-escaped. A
// "<" is written as \x3C only where "/" or "!" follows, so no "</" or "<!--" survives in the
// literal, while "<br>" and a trailing "<" are left alone. Tabs and non-ASCII characters pass
// through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Texts, OutputScriptsLiteral,
    testing::Values(
        LiteralCase{"empty", u"", u"\"\""},
        LiteralCase{"plain", u"<span class='red '>abc</span><br>",
                    u"\"<span class=\\'red \\'>abc\\x3C/span><br>\""},
        LiteralCase{"doubleQuotes", u"say \"hi\"", u"\"say \\\"hi\\\"\""},
        LiteralCase{"backslashes", u"\\o/ \\\\", u"\"\\\\o/ \\\\\\\\\""},
        LiteralCase{"lineTerminators", u"a\nb\rc\u2028d\u2029e", u"\"a\\nb\\rc\\u2028d\\u2029e\""},
        LiteralCase{"scriptEnd", u"</script><script>alert(1)</script>",
                    u"\"\\x3C/script><script>alert(1)\\x3C/script>\""},
        LiteralCase{"commentOpening", u"<!-- x", u"\"\\x3C!-- x\""},
        LiteralCase{"lessThanAtTheEnd", u"a <", u"\"a <\""},
        LiteralCase{"otherCharactersAsThey Are", u"\t\u00e9\U0001F600", u"\"\t\u00e9\U0001F600\""}),
    [](const auto& info) {
        std::string name = info.param.label;
        // gtest test names may hold only letters, digits and underscores, so the space in one
        // label is removed.
        std::erase(name, ' ');
        return name;
    });

TEST(OutputScripts, NewOpenLineGetsItsNumberAsId)
{
    // An open line's pre carries its number as the id that later continuedLine calls look up, and
    // the fragment is quoted as a literal.
    EXPECT_EQ(OutputScripts::newLine(u"a\"b", 7, OutputScripts::LineEnd::open),
              QStringLiteral("var i = document.createElement('div');\n"
                             "i.setAttribute('class', 'reset bg-reset');\n"
                             "i.innerHTML = \"<pre id=7>\" + \"a\\\"b\" + \"</pre>\";\n"
                             "document.body.appendChild(i);\n"
                             "window.scrollTo({ left: 0, top: document.body.scrollHeight, "
                             "behavior: \"smooth\" });"));
}

TEST(OutputScripts, WholeLineHasNoId)
{
    // A closed line gets no id, since nothing will be added to it.
    EXPECT_EQ(OutputScripts::newLine(u"x<br>", 3, OutputScripts::LineEnd::closed),
              QStringLiteral("var i = document.createElement('div');\n"
                             "i.setAttribute('class', 'reset bg-reset');\n"
                             "i.innerHTML = \"<pre>\" + \"x<br>\" + \"</pre>\";\n"
                             "document.body.appendChild(i);\n"
                             "window.scrollTo({ left: 0, top: document.body.scrollHeight, "
                             "behavior: \"smooth\" });"));
}

TEST(OutputScripts, ContinuationAddsToTheOpenLine)
{
    // The id is matched as a string. If no element has that id, the text is posted to a logging
    // handler instead of being inserted.
    EXPECT_EQ(OutputScripts::continuedLine(u"c\\<br>", 12),
              QStringLiteral("var h = \"c\\\\<br>\";\n"
                             "var elem = document.getElementById(\"12\");\n"
                             "if (elem !== null) {\n"
                             "    elem.insertAdjacentHTML('beforeend', h);\n"
                             "} else {\n"
                             "    webkit.messageHandlers.logging.postMessage(\"failed to append "
                             "text \" + h + \" at 12\");\n"
                             "}\n"
                             "window.scrollTo({ left: 0, top: document.body.scrollHeight, "
                             "behavior: \"smooth\" });"));
}

TEST(OutputScripts, ClearEmptiesTheBody)
{
    EXPECT_EQ(OutputScripts::clear(),
              QStringLiteral("document.body.innerHTML = ''\n"
                             "window.scrollTo({ left: 0, top: document.body.scrollHeight, "
                             "behavior: \"smooth\" });"));
}

// The sheet becomes the style element's text: nothing in it is parsed as HTML, so a font name
// holding "</style><img ...>" stays text of the sheet.
TEST(OutputScripts, StyleSheetReplacesTheHeadStyleWithItsText)
{
    // Backticks and ${x} need no escape inside a double-quoted literal; only the "<" of "</style"
    // is rewritten. Setting textContent keeps the sheet from being parsed as HTML.
    EXPECT_EQ(OutputScripts::installStyleSheet(u"a {}\n`${x}` \"</style><img src=x>\""),
              QStringLiteral("var ss = document.getElementById('head-style');\n"
                             "if (ss !== null) {\n"
                             "ss.remove();\n"
                             "}\n"
                             "var s = document.createElement('style');\n"
                             "s.id = 'head-style';\n"
                             "s.textContent = \"a {}\\n`${x}` \\\"\\x3C/style><img src=x>\\\"\";\n"
                             "document.head.appendChild(s);"));
}

TEST(OutputScripts, WrappedRunsInAScopeOfItsOwn)
{
    // A function scope keeps each script's var declarations, such as i in newLine, out of the
    // global scope shared by later scripts.
    EXPECT_EQ(OutputScripts::wrapped(QStringLiteral("var i = 1")),
              QStringLiteral("(function() {var i = 1; })();"));
}

} // namespace
