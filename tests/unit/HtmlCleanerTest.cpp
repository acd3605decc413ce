/*
 * Tests HtmlCleaner::clean. It takes an HTML fragment and rebuilds it from allowed elements,
 * attributes, link schemes and style declarations, or returns no value when the fragment has too
 * many tags. Each table case gives an input and the exact output expected. The same test then
 * cleans that output again to check that a second pass changes nothing. The Hostile table covers
 * elements, attributes, links, text escaping and closing; the Styles table covers which style
 * declarations stay.
 */
#include "output/HtmlCleaner.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

// One input fragment and the exact string clean must give for it; label names the case in failure
// output and in the generated test name.
struct CleaningCase {
    const char* label;
    // Input as UTF-8 bytes. Some cases put raw control characters or an encoded tab inside a link
    // or a style, and the expected output drops that whole value.
    const char* html;
    // Output form, as the cases show: element and attribute names in lower case, and values in
    // single quotes with ' written as &#39; and < > as &lt; &gt;. Every element that can hold
    // content is closed, tbody is added around table rows, and void elements such as br are
    // written without a slash.
    const char* cleaned;
};

void PrintTo(const CleaningCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

class HtmlCleanerCases : public testing::TestWithParam<CleaningCase> {};

// Hostile server HTML comes out as markup only; harmless markup comes out as it went in.
TEST_P(HtmlCleanerCases, KeepsOnlyTheAllowedMarkup)
{
    // Every table case is far below the tag limit, so each must give a value.
    const std::optional<QString> cleaned = HtmlCleaner::clean(QString::fromUtf8(GetParam().html));
    ASSERT_TRUE(cleaned.has_value());
    EXPECT_EQ(*cleaned, QString::fromUtf8(GetParam().cleaned));
    // The output is valid input with single-quoted values and re-escaped text, so cleaning it
    // again must return the same optional.
    EXPECT_EQ(HtmlCleaner::clean(*cleaned), cleaned) << "cleaning again changes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, HtmlCleanerCases,
    testing::Values(
        // Elements that run code or load things go with all they hold.
        CleaningCase{"imageWithHandler", "a<img src=x onerror=alert(1)>b", "ab"},
        CleaningCase{"script", "a<script>alert(1)</script>b", "ab"},
        CleaningCase{"scriptInCapitals", "<SCRIPT SRC=//e/x.js></SCRIPT>t", "t"},
        CleaningCase{"styleElement", "<style>body{background:url(//e/x)}</style>t", "t"},
        CleaningCase{"framesAndObjects",
                     "<iframe src=//e>i</iframe><object data=x>o</object><embed src=x>"
                     "<frameset><frame src=x></frameset>t",
                     "t"},
        CleaningCase{"formAndControls",
                     "<form action=//e><input value=v><button>b</button><textarea>t</textarea>"
                     "<select><option>o</select></form>z",
                     "z"},
        CleaningCase{"headElements",
                     "<link rel=stylesheet href=//e><meta http-equiv=refresh content='0;url=//e'>"
                     "<base href=//e/>t",
                     "t"},
        CleaningCase{"template", "<template><img src=x onerror=alert(1)></template>t", "t"},
        CleaningCase{"svg",
                     "<svg onload=alert(1)><a xlink:href='javascript:1'><text>s</text></a>"
                     "</svg>t",
                     "t"},
        CleaningCase{"math", "<math><mtext><table><mglyph><style><img src=x onerror=1>", ""},
        CleaningCase{"media", "<video src=x><source src=y>v</video><audio src=z>a</audio>t", "t"},
        CleaningCase{
            "noscriptThatHidesATag",
            "<noscript><p title=\"</noscript><img src=x onerror=alert(1)>\"></p></noscript>t", "t"},
        CleaningCase{"imageSpelledImage", "<image src=x onerror=alert(1)>t", "t"},
        // Event handlers and other attributes go; the element stays.
        CleaningCase{"handlerOnAllowedElement", "<b onclick=\"alert(1)\" class=\"c\">x</b>",
                     "<b class='c'>x</b>"},
        CleaningCase{"idAndName", "<span id=\"5\" name=\"n\" title=\"t\">x</span>",
                     "<span>x</span>"},
        CleaningCase{"capitals", "<B ONCLICK=x CLASS=Y>y</B>", "<b class='Y'>y</b>"},
        CleaningCase{"rootAttributes", "<html onload=x><body onload=y>t", "t"},
        // Links: http, https and mailto only.
        CleaningCase{"javascriptLink", "<a href=\"javascript:alert(1)\">x</a>", "<a>x</a>"},
        CleaningCase{"javascriptLinkWithTab", "<a href=\"java&#x09;script:alert(1)\">x</a>",
                     "<a>x</a>"},
        CleaningCase{"javascriptLinkWithEntities",
                     "<a href=\"&#106;avascript&colon;alert(1)\">x</a>", "<a>x</a>"},
        CleaningCase{"javascriptLinkBehindControls", "<a href=\"\x01javascript:alert(1)\">x</a>",
                     "<a>x</a>"},
        CleaningCase{"dataLink", "<a href=\"data:text/html,<script>alert(1)</script>\">x</a>",
                     "<a>x</a>"},
        CleaningCase{"vbscriptLink", "<a href='vbscript:msgbox(1)'>x</a>", "<a>x</a>"},
        CleaningCase{"relativeLink", "<a href=\"/x\">y</a><a href=\"//e/x\">z</a>",
                     "<a>y</a><a>z</a>"},
        CleaningCase{"httpLinkWithHandler",
                     "<a href=\"https://example.org/?a=1&amp;b=2\" onclick=\"x\" target=_top>x</a>",
                     "<a href='https://example.org/?a=1&amp;b=2'>x</a>"},
        CleaningCase{"linkSchemesInAnyCaseAndSpaces",
                     "<a href=\" HTTP://e/ \">h</a><a href=\"MailTo:me@example.org\">m</a>",
                     "<a href='HTTP://e/'>h</a><a href='MailTo:me@example.org'>m</a>"},
        CleaningCase{"httpLinkWithTabInside", "<a href=\"http://e/a&#x09;b\">x</a>", "<a>x</a>"},
        // Styles: none that can load or hide something.
        CleaningCase{"styleWithUrl", "<span style=\"background:url(http://e/x.png)\">x</span>",
                     "<span>x</span>"},
        CleaningCase{"styleWithUrlInCapitals", "<span style=\"background:URL('x')\">x</span>",
                     "<span>x</span>"},
        CleaningCase{"styleWithEscapedUrl", "<span style=\"background:u\\72l(x)\">x</span>",
                     "<span>x</span>"},
        CleaningCase{"styleWithCommentInAName", "<span style=\"background:u/**/rl(x)\">x</span>",
                     "<span>x</span>"},
        CleaningCase{"styleWithSpaceBeforeTheParenthesis",
                     "<span style=\"background:url (x)\">x</span>", "<span>x</span>"},
        CleaningCase{"styleExpression", "<p style=\"width:expression(alert(1))\">x</p>",
                     "<p>x</p>"},
        CleaningCase{"styleImageSet", "<p style=\"background:image-set('x.png' 1x)\">x</p>",
                     "<p>x</p>"},
        CleaningCase{"styleWithControl", "<p style=\"color:red\x01\">x</p>", "<p>x</p>"},
        CleaningCase{"harmlessStyle",
                     "<span style=\"color: rgb(255, 0, 0); font-weight: bold\">x</span>",
                     "<span style='color: rgb(255, 0, 0); font-weight: bold'>x</span>"},
        CleaningCase{"fontAttributes",
                     "<font color=\"red\" size=\"+1\" face=\"Arial\" onmouseover=\"x\">f</font>",
                     "<font color='red' size='+1' face='Arial'>f</font>"},
        // Unknown elements keep their text; comments go.
        CleaningCase{"unknownElements", "<blink>x</blink><marquee>y</marquee><x-y a=1>z</x-y>",
                     "xyz"},
        CleaningCase{"unknownElementAroundAllowedOnes", "<center><b>x</b> y</center>",
                     "<b>x</b> y"},
        CleaningCase{"comment", "a<!-- <img src=x onerror=1> -->b", "ab"},
        CleaningCase{"rawTextOfAnUnknownElement", "<xmp><img src=x onerror=1></xmp>",
                     "&lt;img src=x onerror=1&gt;"},
        CleaningCase{"plaintext", "<plaintext><b>x", "&lt;b&gt;x"},
        // Text and attribute values are escaped again; every element is closed.
        CleaningCase{"textReEscaped", "1 &lt; 2 &amp;&amp; 3 > 2 &quot;q&quot; &",
                     "1 &lt; 2 &amp;&amp; 3 &gt; 2 \"q\" &amp;"},
        CleaningCase{"quotesInAValue", "<span class=\"a&quot; onclick=&quot;x it's\">t</span>",
                     "<span class='a&quot; onclick=&quot;x it&#39;s'>t</span>"},
        CleaningCase{"angleBracketsInAValue", "<span class=\"<img src=x>\">t</span>",
                     "<span class='&lt;img src=x&gt;'>t</span>"},
        CleaningCase{"unclosedElement", "<b>bold", "<b>bold</b>"},
        CleaningCase{"tagCutOffAtTheEnd", "x<img src=x onerror=alert(1) ", "x"},
        CleaningCase{"attributeCutOffAtTheEnd", "x<b class=\"y", "x"},
        CleaningCase{"strayEndTags", "</b>x</p>", "x<p></p>"},
        CleaningCase{"voidElements", "a<br/>b<hr class=x></br>", "a<br>b<hr class='x'><br>"},
        // Harmless markup and the converter's spans go through unchanged.
        CleaningCase{"plainText", "hello, world", "hello, world"},
        CleaningCase{"converterSpans",
                     "<span class='bold red '>Hi</span> <span class='' "
                     "style='color:#ff8700;background-color:#000080;'>x</span><br>",
                     "<span class='bold red '>Hi</span> <span class='' "
                     "style='color:#ff8700;background-color:#000080;'>x</span><br>"},
        CleaningCase{"lists",
                     "<ul><li>a</li><li><b>b</b></li></ul><ol><li>c</li></ol>"
                     "<dl><dt>t</dt><dd>d</dd></dl>",
                     "<ul><li>a</li><li><b>b</b></li></ul><ol><li>c</li></ol>"
                     "<dl><dt>t</dt><dd>d</dd></dl>"},
        CleaningCase{"table", "<table class=t><caption>c</caption><tr><th>h<td>d</table>",
                     "<table class='t'><caption>c</caption><tbody><tr><th>h</th><td>d</td></tr>"
                     "</tbody></table>"},
        CleaningCase{"blocks",
                     "<h1>a</h1><h6>b</h6><p>c</p><div>d</div><blockquote>e</blockquote>"
                     "<pre><code>f</code></pre><s>g</s><u>h</u><i>i</i><em>j</em>"
                     "<strong>k</strong>",
                     "<h1>a</h1><h6>b</h6><p>c</p><div>d</div><blockquote>e</blockquote>"
                     "<pre><code>f</code></pre><s>g</s><u>h</u><i>i</i><em>j</em>"
                     "<strong>k</strong>"},
        CleaningCase{"preKeepsItsFirstLineFeed", "<pre>\n\nx</pre>", "<pre>\n\nx</pre>"},
        // An escape sequence the converter met inside a server tag left its span in an
        // attribute value, where it is only text.
        CleaningCase{"converterSpanInsideAValue",
                     "<a href=\"http://e/<span class='red '>\">l</a></span>",
                     "<a href='http://e/&lt;span class=&#39;red &#39;&gt;'>l</a>"}),
    [](const auto& info) { return std::string(info.param.label); });

// A style keeps only what changes how text looks: nothing that places or sizes a box, which would
// let a link lie over the whole output and take every click.
INSTANTIATE_TEST_SUITE_P(
    Styles, HtmlCleanerCases,
    testing::Values(
        CleaningCase{"linkOverTheWindow",
                     "<a href=\"https://e/\" style=\"position:fixed;top:0;left:0;width:100vw;"
                     "height:100vh;z-index:9;opacity:0\">x</a>",
                     "<a href='https://e/'>x</a>"},
        CleaningCase{"boxPropertiesGo",
                     "<span style=\"display:block;overflow:hidden;margin:-99px;padding:9em;"
                     "transform:scale(99);line-height:999px;inset:0;float:left\">x</span>",
                     "<span>x</span>"},
        CleaningCase{"textPropertiesStayAmongBoxOnes",
                     "<b style=\"color:red;position:absolute;font-weight:bold\">x</b>",
                     "<b style='color:red;font-weight:bold'>x</b>"},
        CleaningCase{"propertyNamesInCapitals", "<i style=\"COLOR: Blue; POSITION: fixed\">x</i>",
                     "<i style='COLOR: Blue'>x</i>"},
        CleaningCase{"allTextProperties",
                     "<span style=\"color:#fff;background-color:rgba(0, 0, 0, 0.5);"
                     "font-weight:700;font-style:italic;font-variant:small-caps;font-size:12px;"
                     "text-decoration:underline dotted red;text-decoration-line:line-through;"
                     "text-decoration-color:hsl(120, 50%, 50%);text-decoration-style:wavy\">x"
                     "</span>",
                     "<span style='color:#fff;background-color:rgba(0, 0, 0, 0.5);"
                     "font-weight:700;font-style:italic;font-variant:small-caps;font-size:12px;"
                     "text-decoration:underline dotted red;text-decoration-line:line-through;"
                     "text-decoration-color:hsl(120, 50%, 50%);text-decoration-style:wavy'>x"
                     "</span>"},
        CleaningCase{"fontSizesWithinBounds",
                     "<span style=\"font-size:large\">a</span><span style=\"font-size:8px\">b"
                     "</span><span style=\"font-size:150%\">c</span><span "
                     "style=\"font-size:2.5em\">d</span>",
                     "<span style='font-size:large'>a</span><span style='font-size:8px'>b"
                     "</span><span style='font-size:150%'>c</span><span "
                     "style='font-size:2.5em'>d</span>"},
        CleaningCase{"fontSizesOutOfBounds",
                     "<span style=\"font-size:5000px\">a</span><span style=\"font-size:100vw\">"
                     "b</span><span style=\"font-size:calc(99em)\">c</span><span "
                     "style=\"font-size:4px\">d</span><span style=\"font-size:1.2.3em\">e"
                     "</span>",
                     "<span>a</span><span>b</span><span>c</span><span>d</span><span>e</span>"},
        CleaningCase{"urlInAnAllowedProperty", "<span style=\"color:url(x)\">x</span>",
                     "<span>x</span>"},
        CleaningCase{"escapeInAPropertyName", "<span style=\"posit\\69on:fixed\">x</span>",
                     "<span>x</span>"},
        CleaningCase{"commentHidingAPropertyName",
                     "<span style=\"color:red;/**/position:fixed\">x</span>",
                     "<span style='color:red'>x</span>"},
        CleaningCase{"quoteHidingASemicolon",
                     "<span style=\"color:'a;position:fixed';font-style:italic\">x</span>",
                     "<span style='font-style:italic'>x</span>"},
        CleaningCase{"importantAndBraces",
                     "<span style=\"color:red !important;font-weight:bold}\">x</span>",
                     "<span>x</span>"},
        CleaningCase{"propertyWithoutValue", "<span style=\"color:;color\">x</span>",
                     "<span>x</span>"},
        CleaningCase{"emptyStyle", "<span style=\"\">x</span>", "<span>x</span>"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(HtmlCleaner, FragmentWithTooManyTagsIsNotCleaned)
{
    // Builds a fragment exactly at the limit, then adds one character more.
    QString html;
    // maxTags start tags, none of them closed.
    for (qsizetype tag = 0; tag < HtmlCleaner::maxTags; ++tag)
        html += u"<li>";
    // At exactly maxTags tags the fragment is still cleaned.
    EXPECT_TRUE(HtmlCleaner::clean(html).has_value());
    // A lone < after them is enough to make clean refuse the fragment.
    html += u"<";
    EXPECT_FALSE(HtmlCleaner::clean(html).has_value());
}

} // namespace
