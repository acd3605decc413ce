#include "output/OutputPipeline.h"

#include "model/LineEnds.h"

#include "model/World.h"
#include "output/HtmlCleaner.h"
#include "output/OutputScripts.h"
#include "output/OutputSink.h"
#include "output/OutputStyleSheet.h"
#include "output/SessionLog.h"
#include "reactions/speech/TextSpeaker.h"

#include <array>
#include <optional>

namespace {

// "<", ">" and "&": everything else is text as it is.
constexpr std::array<bool, 128> asciiToEscape = [] {
    std::array<bool, 128> table{};
    for (const char c : {'<', '>', '&'})
        table[static_cast<unsigned char>(c)] = true;
    return table;
}();

// The converted chunk with its line ends as the document shows them: "\r\n" and "\n" make
// "<br>", other carriage returns go. Only the converter's output is given line breaks, since the
// converter must see a line end as one: it ends any sequence the server left unfinished.
QString withLineBreaks(const QString& html)
{
    QString broken;
    qsizetype runStart = 0;
    const auto replaceAt = [&](qsizetype at, qsizetype length, QStringView replacement) {
        if (broken.isNull())
            broken.reserve(html.size() + 16);
        broken += QStringView(html).sliced(runStart, at - runStart);
        broken += replacement;
        runStart = at + length;
    };
    const char16_t* const characters = QStringView(html).utf16();
    for (qsizetype at = 0; at < html.size(); ++at) {
        if (characters[at] == u'\n') {
            replaceAt(at, 1, u"<br>");
        } else if (characters[at] == u'\r') {
            const bool isCrLf = at + 1 < html.size() && characters[at + 1] == u'\n';
            replaceAt(at, isCrLf ? 2 : 1, isCrLf ? u"<br>" : u"");
            at += isCrLf ? 1 : 0;
        }
    }
    if (runStart == 0)
        return html;
    broken += QStringView(html).sliced(runStart);
    return broken;
}

} // namespace

OutputPipeline::OutputPipeline(OutputSink& sink, LineBudget::Limits lineLimits)
    : m_sink(sink)
    , m_lineBudget(lineLimits)
{}

void OutputPipeline::output(const QString& text)
{
    // An empty text says nothing about the line, and converting it would only repeat the
    // current colour as an empty span.
    if (text.isEmpty())
        return;
    if (m_sink.showsDocument())
        showAndPassOn(text);
    else
        passOnOnly(text);
}

void OutputPipeline::outputLineEndRest(const QString& text)
{
    if (m_log && m_log->isOpen())
        m_log->write(text);
    if (!m_sink.showsDocument())
        m_sink.appendPlainText(text);
}

void OutputPipeline::showAndPassOn(const QString& text)
{
    const bool continuesLine = m_makeAppend && m_openLineShown;
    const bool lineOpen = !LineEnds::endsWithOne(text);
    const bool announced = m_sink.announcesText();
    const bool plainTextWanted = wantsPlainText() || announced;
    // The plain text is converted from the state the display conversion started from: after it,
    // a control sequence cut off at the end of the chunk would swallow the chunk's first letters.
    Ansi2HtmlParser converterBefore = plainTextWanted ? m_ansiToHtml : Ansi2HtmlParser();
    const bool shown = showInBudget(text, lineOpen, continuesLine);
    m_openLineShown = lineOpen && shown;
    endChunk(lineOpen);
    if (!plainTextWanted)
        return;
    const QString plainText = converterBefore.parse(text, Ansi2HtmlParser::Output::plainText);
    passOn(plainText);
    if (announced)
        m_sink.announceText(plainText);
}

// With no document to show, the plain text is the one conversion the chunk needs.
void OutputPipeline::passOnOnly(const QString& text)
{
    endChunk(!LineEnds::endsWithOne(text));
    const QString plainText = m_ansiToHtml.parse(text, Ansi2HtmlParser::Output::plainText);
    passOn(plainText);
    m_sink.appendPlainText(plainText);
}

// The text is cut before it is converted, so even one huge chunk never becomes one huge fragment.
// A cut is like a chunk boundary the network made: the rendition goes on as the converter carries
// it from one chunk to the next.
bool OutputPipeline::showInBudget(const QString& text, bool lineOpen, bool continuesLine)
{
    // Whether a chunk has too much markup to clean in good time is decided for the chunk as it
    // came, not for its pieces: such a chunk is shown as text, as a world without HTML shows it.
    const bool markupShown = m_useHTML && text.count(u'<') <= HtmlCleaner::maxTags;
    const LineBudget::Markup markup =
        markupShown ? LineBudget::Markup::html : LineBudget::Markup::text;
    if (!continuesLine)
        m_lineBudget.startLine();
    qsizetype at = 0;
    for (;;) {
        const qsizetype taken = m_lineBudget.take(QStringView(text).sliced(at), markup);
        if (at + taken == text.size()) {
            const QString rest = at == 0 ? text : text.sliced(at);
            return showPiece(rest, lineOpen, continuesLine, markupShown) || continuesLine;
        }
        if (taken > 0)
            showPiece(text.sliced(at, taken), false, continuesLine, markupShown);
        at += taken;
        cutLine();
        continuesLine = false;
    }
}

bool OutputPipeline::showPiece(const QString& text, bool lineOpen, bool continuesLine,
                               bool markupShown)
{
    const QString html = fragmentFor(text, markupShown);
    if (html.isEmpty())
        return false;
    m_sink.appendFragment(html);
    const OutputScripts::LineEnd lineEnd =
        lineOpen ? OutputScripts::LineEnd::open : OutputScripts::LineEnd::closed;
    if (continuesLine)
        m_sink.continueLine(html, m_lastAppendID);
    else if (m_openLineCut)
        m_sink.addContinuationLine(html, m_lastAppendID, lineEnd);
    else
        m_sink.addLine(html, m_lastAppendID, lineEnd);
    return true;
}

// The element cut off is never addressed again: the rest of the line gets a new number.
void OutputPipeline::cutLine()
{
    ++m_lastAppendID;
    m_openLineCut = true;
    m_lineBudget.startLine();
}

QString OutputPipeline::fragmentFor(const QString& text, bool markupShown)
{
    const Ansi2HtmlParser::Output form =
        m_useANSI ? Ansi2HtmlParser::Output::html : Ansi2HtmlParser::Output::plainText;
    // Text without "<" brings no markup: the converter's spans and the line breaks are all the
    // fragment holds, so only text that brings some is cleaned.
    if (!markupShown || !text.contains(u'<'))
        return withLineBreaks(m_ansiToHtml.parse(preparedForDocument(text, markupShown), form));
    // The whole fragment is cleaned, the converter's spans with the server's markup: a fragment
    // is the unit the document parses (each chunk's script parses its fragment alone, so no tag
    // runs from one chunk into the next), and a span the converter wrote inside a server's tag
    // (for an escape sequence there) is cleaned with the tag.
    const Ansi2HtmlParser converterBefore = m_ansiToHtml;
    std::optional<QString> cleaned = HtmlCleaner::clean(
        withLineBreaks(m_ansiToHtml.parse(preparedForDocument(text, true), form)));
    if (cleaned)
        return *std::move(cleaned);
    // Too much markup to clean in good time: shown as text, as a world without HTML shows it.
    m_ansiToHtml = converterBefore;
    return withLineBreaks(m_ansiToHtml.parse(preparedForDocument(text, false), form));
}

void OutputPipeline::endChunk(bool lineOpen)
{
    m_makeAppend = lineOpen;
    if (!lineOpen) {
        ++m_lastAppendID;
        m_openLineCut = false;
    }
}

void OutputPipeline::passOn(const QString& plainText)
{
    if (m_log && m_log->isOpen())
        m_log->write(plainText);
    if (speechIsOn())
        m_speech.speaker->speak(plainText, m_speech.voice ? m_speech.voice() : QString());
}

bool OutputPipeline::wantsPlainText() const
{
    return (m_log && m_log->isOpen()) || speechIsOn();
}

bool OutputPipeline::speechIsOn() const
{
    return m_speech.speaker && m_speech.isOn && m_speech.isOn();
}

bool OutputPipeline::setStyle(const World& world)
{
    m_useANSI = world.ansiEnabled();
    m_useHTML = world.htmlEnabled();
    const std::optional<QString> styleSheet = OutputStyleSheet::forWorld(world);
    if (!styleSheet)
        return false;
    m_sink.setStyleSheet(OutputScripts::wrapped(OutputScripts::installStyleSheet(*styleSheet)));
    return true;
}

void OutputPipeline::clear()
{
    m_openLineShown = false;
    m_sink.clearDocument();
}

void OutputPipeline::requestDump()
{
    m_sink.dumpDocument(OutputScripts::documentHtmlExpression());
}

QString OutputPipeline::preparedForDocument(const QString& text, bool htmlAllowed)
{
    if (htmlAllowed)
        return text;
    QString prepared;
    qsizetype runStart = 0;
    const char16_t* const characters = QStringView(text).utf16();
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t c = characters[at];
        if (c >= 128 || !asciiToEscape[c])
            continue;
        if (prepared.isNull())
            prepared.reserve(text.size() + 16);
        prepared += QStringView(text).sliced(runStart, at - runStart);
        prepared += c == u'<'   ? QStringView(u"&lt;")
                    : c == u'>' ? QStringView(u"&gt;")
                                : QStringView(u"&amp;");
        runStart = at + 1;
    }
    if (runStart == 0)
        return text;
    prepared += QStringView(text).sliced(runStart);
    return prepared;
}
