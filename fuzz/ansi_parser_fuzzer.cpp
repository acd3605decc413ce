// Arbitrary server text, cut into chunks, through one ANSI converter. Whatever the text, the
// plain form holds no ESC, the HTML form opens and closes its spans in pairs (never nested, all
// closed by the end of the chunk), and the HTML form without its tags is the plain form.
//
// The input is UTF-8 (readable seeds); the bytes 0xFE and 0xFF, which UTF-8 never uses, end a
// chunk: 0xFE makes the next chunk plain text, 0xFF makes it HTML.
#include "model/Diagnostics.h"
#include "output/Ansi2HtmlParser.h"

#include <QByteArrayView>

#include <cstdint>
#include <cstdlib>

namespace {

using Output = Ansi2HtmlParser::Output;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// The output view escapes "<" before converting, so every "<" that comes out is the converter's.
QString escaped(QByteArrayView bytes)
{
    return QString::fromUtf8(bytes).replace(u'<', QStringLiteral("&lt;"));
}

// Checks that the spans pair up and returns the HTML without them.
QString withoutSpans(const QString& html)
{
    static const QString opening = QStringLiteral("<span class='");
    static const QString closing = QStringLiteral("</span>");
    QString text;
    bool isOpen = false;
    qsizetype pos = 0;
    for (qsizetype tag = html.indexOf(u'<'); tag >= 0; tag = html.indexOf(u'<', pos)) {
        text.append(QStringView(html).sliced(pos, tag - pos));
        if (isOpen) {
            check(QStringView(html).sliced(tag).startsWith(closing));
            pos = tag + closing.size();
        } else {
            check(QStringView(html).sliced(tag).startsWith(opening));
            const qsizetype end = html.indexOf(QStringLiteral("'>"), tag);
            check(end >= 0);
            pos = end + 2;
        }
        isOpen = !isOpen;
    }
    check(!isOpen);
    text.append(QStringView(html).sliced(pos));
    return text;
}

void convert(Ansi2HtmlParser& parser, const QString& chunk, Output output)
{
    Ansi2HtmlParser other = parser;
    const QString html = (output == Output::html ? parser : other).parse(chunk, Output::html);
    const QString plain = (output == Output::html ? other : parser).parse(chunk, Output::plainText);
    check(!plain.contains(QChar(Ansi2HtmlParser::esc)));
    check(withoutSpans(html) == plain);
    check(parser.buffer() == other.buffer());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const auto silence = Diagnostics::setHandler([](const QString&) {});
    const QByteArrayView input(data, static_cast<qsizetype>(size));

    Ansi2HtmlParser parser;
    Output output = Output::html;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= input.size(); ++i) {
        if (i < input.size() && input[i] != '\xfe' && input[i] != '\xff')
            continue;
        convert(parser, escaped(input.sliced(start, i - start)), output);
        if (i < input.size())
            output = input[i] == '\xfe' ? Output::plainText : Output::html;
        start = i + 1;
    }
    return 0;
}
