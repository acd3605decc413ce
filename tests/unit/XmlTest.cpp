/*
 * Tests XmlSelection, which parses bytes into a document and narrows it by exact element names,
 * and XmlElement, which builds a tree and writes it out. A selection holding several elements or
 * none selects nothing further, and it yields attributes and text only when it holds a single
 * element. Malformed bytes give an empty document whose parseError keeps the parser's message and
 * offset. The last tests write a tree with hard-to-escape content, read it back through
 * XmlSelection and compare, so the writer and the reader check each other.
 */
#include "QtPrinters.h"
#include "model/XmlElement.h"
#include "model/XmlSelection.h"

#include <gtest/gtest.h>

namespace {

TEST(XmlSelection, SelectsChildrenOfExactlyOneElement)
{
    const XmlSelection document =
        XmlSelection::fromBytes("<A><B N='1'/><C/><B N='2'><D>text</D></B></A>");
    // bs holds both B elements in document order, so index 1 is the one with N='2'.
    const XmlSelection bs = document.select("A").select("B");
    ASSERT_EQ(bs.size(), 2);
    EXPECT_EQ(bs.elements()[1].attributes()[0].value, "2");
    // From several elements, or from nothing, nothing is selected.
    EXPECT_TRUE(bs.select("D").isEmpty());
    EXPECT_TRUE(document.select("missing").select("B").isEmpty());
    // Selecting from one element does reach D; only the two-element selection above gave nothing.
    EXPECT_EQ(bs.elements()[1].select("D").text(), "text");
    // With two elements selected, neither attributes nor text is taken from either one.
    EXPECT_TRUE(bs.attributes().isEmpty());
    EXPECT_EQ(bs.text(), std::nullopt);
    // Names match exactly, case included.
    EXPECT_TRUE(document.select("a").isEmpty());
}

TEST(XmlSelection, MalformedInputSelectsNothing)
{
    // Empty input, an unclosed element, mismatched tags and plain text each fail to parse.
    for (const char* bytes : {"", "<A>", "<A></B>", "not xml at all"}) {
        EXPECT_TRUE(XmlSelection::fromBytes(bytes).select("A").isEmpty()) << bytes;
    }
}

TEST(XmlSelection, MalformedInputKeepsTheParsersReasonWithItsOffset)
{
    // Whole messages are compared, so any change in the parser's wording or in how it counts the
    // offset shows up here.
    EXPECT_EQ(XmlSelection::fromBytes("<A></B>").parseError(),
              "Start-end tags mismatch at offset 5");
    EXPECT_EQ(XmlSelection::fromBytes("").parseError(), "No document element found at offset 0");
    EXPECT_EQ(XmlSelection::fromBytes("<A/>").parseError(), std::nullopt);
    // Only the document made from the bytes carries it.
    EXPECT_EQ(XmlSelection::fromBytes("<A><B/></A>").select("A").parseError(), std::nullopt);
}

TEST(XmlSelection, TextJoinsCharacterDataAndIsNoneWithout)
{
    const XmlSelection root =
        XmlSelection::fromBytes("<R><E>a<![CDATA[<b>]]>c</E><F/><G><H/></G></R>").select("R");
    // Plain text and CDATA are joined in order, and the CDATA is kept literally, giving "a<b>c".
    EXPECT_EQ(root.select("E").text(), "a<b>c");
    EXPECT_EQ(root.select("F").text(), std::nullopt);
    // G holds only a child element, so, like the empty F, it has no text rather than an empty
    // string.
    EXPECT_EQ(root.select("G").text(), std::nullopt);
}

TEST(XmlSelection, ReadsDeclaredEncodings)
{
    // The declaration names ISO-8859-1, so the raw byte in the attribute must be decoded as
    // Latin-1 to equal the UTF-8 literal it is compared with.
    const QByteArray latin1 = "<?xml version='1.0' encoding='ISO-8859-1'?><A N='caf\xE9'/>";
    EXPECT_EQ(XmlSelection::fromBytes(latin1).select("A").attributes()[0].value,
              QString::fromUtf8("caf\xC3\xA9"));
}

TEST(XmlElement, WritesPrettyUtf8ThatReadsBackUnchanged)
{
    XmlElement root("ROOT");
    root.addAttribute("Z", "first");
    // A quote, an ampersand, an angle bracket, a newline, a tab and a control byte must all
    // survive escaping in an attribute value.
    root.addAttribute("A", "quote \" amp & lt < line\nend tab\t\x01");
    root.addChild(XmlElement("CHILD", "  text with <markup> & \xC3\xA9  "));
    root.addChild(XmlElement());
    XmlElement nested("NESTED");
    nested.addChild(XmlElement("LEAF"));
    root.addChild(nested);

    const Result<QByteArray> bytes = root.toDocumentBytes();
    // On failure, the error's message is printed with the assertion.
    ASSERT_TRUE(bytes) << bytes.error().message.toStdString();
    EXPECT_TRUE(bytes->startsWith("<?xml"));
    // Each nesting level indents by four spaces, and a childless element is written self-closing
    // with a space before the slash.
    EXPECT_TRUE(bytes->contains("\n    <CHILD>"));
    EXPECT_TRUE(bytes->contains("\n        <LEAF />"));

    const XmlSelection reread = XmlSelection::fromBytes(*bytes).select("ROOT");
    const auto attributes = reread.attributes();
    ASSERT_EQ(attributes.size(), 2);
    EXPECT_EQ(attributes[0].name, "Z");
    // Attribute order is kept: Z stays first, although A would sort before it.
    EXPECT_EQ(attributes[1].value, root.attributes()[1].value);
    EXPECT_EQ(reread.select("CHILD").text(), root.children()[0].text());
    EXPECT_EQ(reread.select("NESTED").select("LEAF").size(), 1);
}

TEST(XmlElement, NamelessElementIsNotADocument)
{
    // A Result without a value tests false, so writing fails when the root element has no name.
    EXPECT_FALSE(XmlElement().toDocumentBytes());
}

} // namespace
