#pragma once

#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <array>
#include <cstdint>

// Turns server text carrying ANSI SGR sequences into an HTML fragment of class-named spans, or
// into plain text for the log and speech. Each call is self-contained (every span it opens is
// closed), so a colour reaches the next chunk only because the last control sequence seen is
// kept in `buffer` and replayed in front of the next call. A sequence cut off by the end of a
// chunk is kept the same way and completed by the next one.
class Ansi2HtmlParser {
public:
    enum class Output { html, plainText };

    // How a colour value is to be read.
    enum class ColorKind {
        palette, // an index into the class tables (0-9), or -1 for no colour
        indexed, // an xterm 256-colour index
        rgb,     // 0xRRGGBB
    };

    // One parameter of a control sequence. `digit` is the text it was read from (empty reads as
    // the single digit 0); `value` saturates at the largest 64-bit value instead of overflowing,
    // so an absurdly long number is just an unknown code. A parameter joined to the one before by
    // a colon is a sub-parameter of the same code ("38:2::255:0:0" is one code with its five).
    struct Selem {
        QStringView digit;
        std::int64_t value = 0;
        bool joinedByColon = false;
    };
    using Selems = QVarLengthArray<Selem, 16>;

    // The rendition while one chunk is converted; it starts reset at every call.
    struct SgrState {
        std::int64_t fg = -1;
        std::int64_t bg = -1;
        bool bold = false;
        bool lighter = false;
        bool italic = false;
        bool underline = false;
        bool blink = false;
        bool crossedOut = false;
        ColorKind fgKind = ColorKind::palette;
        ColorKind bgKind = ColorKind::palette;
        bool highlighted = false; // a bright colour was chosen, for either slot
        bool inverse = false;     // foreground and background slots are swapped

        // Whether it needs a span; inverse video by itself does not count.
        bool isPlain() const;
        // Compares everything a span shows, which leaves out `inverse`.
        bool looksLike(const SgrState& other) const;
        // Applies the parameters of one "m" sequence from left to right.
        void apply(const Selems& parameters);

    private:
        enum class Layer { foreground, background };

        qsizetype applyCode(const Selems& parameters, qsizetype cursor);
        void applyColonGroup(const Selems& parameters, qsizetype first, qsizetype last);
        bool applyColonColor(const Selems& parameters, qsizetype first, qsizetype last,
                             Layer layer);
        qsizetype applyExtendedColor(const Selems& parameters, qsizetype cursor, Layer layer);
        void setIndexedColor(Layer layer, std::int64_t index);
        void setColor(Layer layer, ColorKind kind, std::int64_t value);
        void toggleInverse();
        void turnOffInverse();
    };

    static constexpr char16_t esc = u'\x1b';
    static constexpr std::array<QStringView, 10> fcstyle = {
        u"black ",   u"red ",  u"green ", u"yellow ",   u"blue ",
        u"magenta ", u"cyan ", u"white ", u"inverted ", u"reset "};
    // "bg-magenta" has no trailing space; the background class is always written last.
    static constexpr std::array<QStringView, 10> bcstyle = {
        u"bg-black ",  u"bg-red ",  u"bg-green ", u"bg-yellow ",   u"bg-blue ",
        u"bg-magenta", u"bg-cyan ", u"bg-white ", u"bg-inverted ", u"bg-reset "};

    // Converts one chunk. Never fails; unknown sequences and codes are reported as diagnostics.
    QString parse(const QString& text, Output output);

    // The last control sequence seen, from its "[" on, complete or cut off by the end of a chunk;
    // one that a line end or a character foreign to sequences stopped is not kept.
    const QString& buffer() const { return m_buffer; }

    // The parameters of a control sequence from its "[" to its final letter; their `digit` views
    // point into `sequence`.
    static Selems parameters(QStringView sequence);

private:
    struct Conversion;

    QString takeReplayableBuffer();
    static qsizetype replay(Conversion& conversion, QString replayed, const QString& text);

    QString m_buffer;
};
