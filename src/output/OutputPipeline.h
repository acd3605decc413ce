#pragma once

#include "output/Ansi2HtmlParser.h"
#include "output/LineBudget.h"

#include <QString>

#include <cstdint>
#include <functional>

class OutputSink;
class SessionLog;
class TextSpeaker;
class World;

// The way of every chunk of server text to the output document: escaped unless the world allows
// HTML, converted from ANSI, line ends made "<br>", cleaned to the allowed markup when the world
// allows HTML (HtmlCleaner), and added as a new line or as the rest of an open line; then its plain
// text goes to the session log, to continuous speech and to a sink that announces it. It keeps
// which line is open, and hands the scripts and fragments to a sink, so it runs without a view; a
// sink without a document gets each chunk's plain text instead. A line that grows past what one
// line element may cost (LineBudget) is cut before it is converted, and its rest continues in new
// line elements; the log and speech get the chunk whole.
class OutputPipeline {
public:
    struct ContinuousSpeech {
        TextSpeaker* speaker = nullptr;
        std::function<bool()> isOn;
        std::function<QString()> voice;
    };

    explicit OutputPipeline(OutputSink& sink, LineBudget::Limits lineLimits = {});

    // Adds one chunk of received text; it may hold several lines and need not end with one.
    void output(const QString& text);
    // The rest of a line end whose start ended the chunk before (the LF of a CR LF split by a
    // wait): the document has closed that line already, so only the log and a sink without a
    // document take it.
    void outputLineEndRest(const QString& text);

    // Takes the world's ANSI and HTML switches and installs its style sheet; false when a colour
    // of the world has no hexadecimal form, and then the old style sheet stays.
    bool setStyle(const World& world);
    // Empties the document. The open line stays open: the next chunk still belongs to it.
    void clear();
    void requestDump();

    // The pipeline does not own them; null turns logging or speech off.
    void setLog(SessionLog* log) { m_log = log; }
    void setContinuousSpeech(ContinuousSpeech speech) { m_speech = std::move(speech); }

    // The last chunk left its line open, so the next one continues it.
    bool makeAppend() const { return m_makeAppend; }
    // The number of the current line element; the id of its element while it is open. A line cut
    // at the budget goes on in an element with the next number.
    std::int64_t lastAppendID() const { return m_lastAppendID; }
    bool useANSI() const { return m_useANSI; }
    bool useHTML() const { return m_useHTML; }

    // The chunk ready for the converter: "<", ">" and "&" escaped unless HTML is allowed, so that
    // server text shows as it was sent. Its line ends become "<br>" after the conversion.
    static QString preparedForDocument(const QString& text, bool htmlAllowed);

private:
    void showAndPassOn(const QString& text);
    void passOnOnly(const QString& text);
    // Shows the chunk in as many line elements as the budget needs; returns whether the last of
    // them holds any HTML of the chunk.
    bool showInBudget(const QString& text, bool lineOpen, bool continuesLine);
    // Returns whether the piece added any HTML.
    bool showPiece(const QString& text, bool lineOpen, bool continuesLine, bool markupShown);
    void cutLine();
    // The text's HTML for the document; with markup shown, cleaned to the allowed markup.
    QString fragmentFor(const QString& text, bool markupShown);
    void endChunk(bool lineOpen);
    void passOn(const QString& plainText);
    bool speechIsOn() const;
    bool wantsPlainText() const;

    OutputSink& m_sink;
    Ansi2HtmlParser m_ansiToHtml;
    bool m_useANSI = true;
    bool m_useHTML = false;
    bool m_makeAppend = false;
    // Whether the open line has an element to continue: a chunk that made no HTML made none, and
    // clearing removed it.
    bool m_openLineShown = false;
    // The open line was cut at the budget, so its next element is a continuation.
    bool m_openLineCut = false;
    LineBudget m_lineBudget;
    std::int64_t m_lastAppendID = 0;
    SessionLog* m_log = nullptr;
    ContinuousSpeech m_speech;
};
