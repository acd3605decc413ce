#include "model/Trigger.h"

#include "model/Diagnostics.h"

#include <utility>

// The style attributes of one element, kept until every attribute has been seen, because the
// outcome of FACE and the colour attributes depends on the order in which they are applied.
struct Trigger::StyleAttributes {
    std::optional<QString> color;
    std::optional<QString> foreColor;
    std::optional<QString> backColor;
    std::optional<QString> face;
    bool useFore = false;

    bool take(const XmlAttribute& attribute);
    std::optional<TrigTextStyle> appliedTo(std::optional<TrigTextStyle> style) const;
};

namespace {

std::uint64_t appearanceBits(TrigAppearance appearance)
{
    switch (appearance) {
    case TrigAppearance::gag:
        return TrigFlags::gag;
    case TrigAppearance::dontUseStyle:
        return TrigFlags::dontUseStyle;
    case TrigAppearance::changeAppearance:
        break;
    }
    return 0;
}

std::uint64_t matchingBits(TrigMatching matching)
{
    switch (matching) {
    case TrigMatching::exact:
        return TrigFlags::matchExactly;
    case TrigMatching::wholeLine:
        return TrigFlags::matchWholeLine;
    case TrigMatching::wholeWord:
        return TrigFlags::matchToEndOfWord;
    }
    return 0;
}

std::uint64_t specifierBits(TrigSpecifier specifier)
{
    switch (specifier) {
    case TrigSpecifier::startsWith:
        return TrigFlags::matchAtStart;
    case TrigSpecifier::useRegex:
        return TrigFlags::useRegex;
    case TrigSpecifier::lineContains:
        break;
    }
    return 0;
}

// Where a word holds contradicting bits, the first one tested wins.
TrigAppearance appearanceOf(TrigFlags flags)
{
    if (flags.contains(TrigFlags::dontUseStyle))
        return TrigAppearance::dontUseStyle;
    if (flags.contains(TrigFlags::gag))
        return TrigAppearance::gag;
    return TrigAppearance::changeAppearance;
}

std::optional<TrigMatching> matchingOf(TrigFlags flags)
{
    if (flags.contains(TrigFlags::matchExactly))
        return TrigMatching::exact;
    if (flags.contains(TrigFlags::matchWholeLine))
        return TrigMatching::wholeLine;
    if (flags.contains(TrigFlags::matchToEndOfWord))
        return TrigMatching::wholeWord;
    return std::nullopt;
}

TrigSpecifier specifierOf(TrigFlags flags)
{
    if (flags.contains(TrigFlags::matchAtStart))
        return TrigSpecifier::startsWith;
    if (flags.contains(TrigFlags::useRegex))
        return TrigSpecifier::useRegex;
    return TrigSpecifier::lineContains;
}

template <typename Enum>
std::optional<Enum> keyOf(const std::map<Enum, QString>& dict, const QString& text)
{
    for (const auto& [key, keyText] : dict) {
        if (keyText == text)
            return key;
    }
    return std::nullopt;
}

TrigTextStyle& ensured(std::optional<TrigTextStyle>& style)
{
    if (!style)
        style.emplace();
    return *style;
}

// A colour also switches its face bit on, so a colour read without a face is shown.
void readColor(std::optional<TrigTextStyle>& style, const QString& text, TrigFace::Flag bit)
{
    TrigTextStyle& target = ensured(style);
    const std::optional<Color> color = Color::fromHexText(text);
    if (bit == TrigFace::foreColor)
        target.setForeColor(color);
    else
        target.setBackColor(color);
    TrigFace face = target.face().value_or(TrigFace());
    face.insert(bit);
    target.setFace(face);
}

// FACE goes with every style that is written, empty for an empty or absent face: a colour read
// without it switches its face bit on, which would show a colour the user had switched off. A
// style with neither face bits nor a colour to write writes nothing and reads back as none.
void writeStyle(XmlElement& element, const TrigTextStyle& style)
{
    const QString face = style.face() ? style.face()->flagString() : QString();
    const auto backColor = Color::attributeText(style.backColor());
    const auto foreColor = Color::attributeText(style.foreColor());
    if (!face.isEmpty() || backColor || foreColor)
        element.addAttribute(QStringLiteral("FACE"), face);
    if (backColor)
        element.addAttribute(QStringLiteral("BGCOLOR"), *backColor);
    if (foreColor)
        element.addAttribute(QStringLiteral("FGCOLOR"), *foreColor);
}

void addTextChild(XmlElement& element, const QString& name, const std::optional<QString>& text)
{
    if (text)
        element.addChild(XmlElement(name, *text));
}

std::optional<QString> trimmedText(const XmlSelection& child)
{
    if (const auto text = child.text())
        return text->trimmed();
    return std::nullopt;
}

} // namespace

bool Trigger::StyleAttributes::take(const XmlAttribute& attribute)
{
    if (attribute.name == u"COLOR")
        color = attribute.value;
    else if (attribute.name == u"FGCOLOR")
        foreColor = attribute.value;
    else if (attribute.name == u"BGCOLOR")
        backColor = attribute.value;
    else if (attribute.name == u"FACE")
        face = attribute.value;
    else
        return false;
    return true;
}

std::optional<TrigTextStyle>
Trigger::StyleAttributes::appliedTo(std::optional<TrigTextStyle> style) const
{
    // The colours first and the face last: the colours add their bits, the face replaces them
    // all, so a saved face comes back exactly as it was, even without the bit of a saved colour.
    // FGCOLOR, the name written today, goes after the older COLOR and wins over it.
    if (color)
        readColor(style, *color, TrigFace::foreColor);
    if (foreColor)
        readColor(style, *foreColor, TrigFace::foreColor);
    if (backColor)
        readColor(style, *backColor, TrigFace::backColor);
    if (face)
        ensured(style).setFace(TrigFace::fromFlagString(*face));
    if (useFore && style && style->face()) {
        TrigFace withoutFore = *style->face();
        withoutFore.remove(TrigFace::foreColor);
        style->setFace(withoutFore);
    }
    return style;
}

const std::map<TrigAudioType, QString>& Trigger::audioCueDict()
{
    static const std::map<TrigAudioType, QString> dict = {
        {TrigAudioType::silent, QStringLiteral("silent")},
        {TrigAudioType::sound, QStringLiteral("sound")},
        {TrigAudioType::speakEvent, QStringLiteral("speakEvent")},
        {TrigAudioType::sayText, QStringLiteral("sayText")},
    };
    return dict;
}

const std::map<TrigType, QString>& Trigger::typeDict()
{
    static const std::map<TrigType, QString> dict = {
        {TrigType::input, QStringLiteral("input")},
        {TrigType::output, QStringLiteral("output")},
    };
    return dict;
}

Trigger::Trigger()
    : Trigger(QStringLiteral("<new trigger>"), std::nullopt, {})
{}

Trigger::Trigger(const QString& name, std::optional<TrigFlags> flags, Fields fields)
    : m_fields(std::move(fields))
{
    setName(name);
    if (flags)
        applyFlags(*flags);
}

std::shared_ptr<Trigger> Trigger::copy() const
{
    auto trigger = std::make_shared<Trigger>(name(), std::nullopt, m_fields);
    trigger->setMatchedText(m_matchedText);
    return trigger;
}

void Trigger::setAudioType(TrigAudioType audioType)
{
    changeProperty(m_fields.audioType, audioType, "audioType");
}

void Trigger::setAppearance(TrigAppearance appearance)
{
    changeProperty(m_fields.appearance, appearance, "appearance");
}

void Trigger::setMatching(TrigMatching matching)
{
    changeProperty(m_fields.matching, matching, "matching");
}

void Trigger::setSpecifier(TrigSpecifier specifier)
{
    changeProperty(m_fields.specifier, specifier, "specifier");
}

void Trigger::setType(TrigType type)
{
    changeProperty(m_fields.type, type, "type");
}

void Trigger::setCaseSensitive(bool caseSensitive)
{
    changeProperty(m_fields.caseSensitive, caseSensitive, "caseSensitive");
}

void Trigger::setEnabled(bool enabled)
{
    changeProperty(m_fields.enabled, enabled, "enabled");
}

void Trigger::setUseSubstitution(bool useSubstitution)
{
    changeProperty(m_fields.useSubstitution, useSubstitution, "useSubstitution");
}

void Trigger::setEchoReply(bool echoReply)
{
    changeProperty(m_fields.echoReply, echoReply, "echoReply");
}

void Trigger::setReply(std::optional<QString> reply)
{
    changeProperty(m_fields.reply, std::move(reply), "reply");
}

void Trigger::setSay(std::optional<QString> say)
{
    changeProperty(m_fields.say, std::move(say), "say");
}

void Trigger::setSound(std::optional<QString> sound)
{
    changeProperty(m_fields.sound, std::move(sound), "sound");
}

void Trigger::setStyle(std::optional<TrigTextStyle> style)
{
    changeProperty(m_fields.style, std::move(style), "style");
}

void Trigger::setSubstitution(std::optional<QString> substitution)
{
    changeProperty(m_fields.substitution, std::move(substitution), "substitution");
}

void Trigger::setVoice(std::optional<QString> voice)
{
    changeProperty(m_fields.voice, std::move(voice), "voice");
}

void Trigger::setWordEnding(std::optional<QString> wordEnding)
{
    changeProperty(m_fields.wordEnding, std::move(wordEnding), "wordEnding");
}

TrigFlags Trigger::flags() const
{
    TrigFlags flags(appearanceBits(m_fields.appearance) | matchingBits(m_fields.matching) |
                    specifierBits(m_fields.specifier));
    flags.setBits(TrigFlags::caseSensitive, m_fields.caseSensitive);
    flags.setBits(TrigFlags::disabled, !m_fields.enabled);
    flags.setBits(TrigFlags::useSubstitution, m_fields.useSubstitution);
    flags.setBits(TrigFlags::echoReply, m_fields.echoReply);
    return flags;
}

void Trigger::applyFlags(TrigFlags flags)
{
    setAppearance(appearanceOf(flags));
    if (const auto matching = matchingOf(flags))
        setMatching(*matching);
    setSpecifier(specifierOf(flags));
    setCaseSensitive(flags.contains(TrigFlags::caseSensitive));
    setEnabled(!flags.contains(TrigFlags::disabled));
    setUseSubstitution(flags.contains(TrigFlags::useSubstitution));
    setEchoReply(flags.contains(TrigFlags::echoReply));
}

void Trigger::parseXML(const XmlSelection& element)
{
    StyleAttributes styleAttributes;
    for (const XmlAttribute& attribute : element.attributes()) {
        if (!readAttribute(attribute, styleAttributes)) {
            Diagnostics::print(u"skipping trigger attribute ", attribute.name);
            element.noteSkippedAttribute(attribute.name);
        }
    }
    // The style comes out with its sequences built, so a trigger read on its own (a paste)
    // is ready for matching without a list reader's help.
    setStyle(styleAttributes.appliedTo(m_fields.style));
    readChildren(element);
}

bool Trigger::readAttribute(const XmlAttribute& attribute, StyleAttributes& styleAttributes)
{
    const QString& value = attribute.value;
    if (attribute.name == u"NAME") {
        setName(value);
    } else if (attribute.name == u"TYPE") {
        // Anything but "output" makes an input trigger.
        setType(keyOf(typeDict(), value).value_or(TrigType::input));
    } else if (attribute.name == u"FLAGS") {
        applyFlags(TrigFlags::fromFlagString(value));
        // Not a flag of the word: files that carry it want the face without its fore colour
        // bit, which is taken off once the whole style has been read.
        styleAttributes.useFore = value.contains(u"useFore");
    } else if (attribute.name == u"AUDIO") {
        if (const auto audioType = keyOf(audioCueDict(), value))
            setAudioType(*audioType);
    } else if (attribute.name == u"SOUND") {
        setSound(value);
    } else if (attribute.name == u"VOICE") {
        setVoice(value);
    } else {
        return styleAttributes.take(attribute);
    }
    return true;
}

void Trigger::readChildren(const XmlSelection& element)
{
    if (const auto reply = trimmedText(element.selectOne(replyElemIdentifier())))
        setReply(reply);
    if (const auto say = trimmedText(element.selectOne(sayElemIdentifier())))
        setSay(say);
    // The misspelt element is what older files hold; when it is there, it is the one read.
    XmlSelection substitution = element.selectOne(subsitutionElemIdentifier());
    if (substitution.isEmpty())
        substitution = element.selectOne(substitutionElemIdentifier());
    if (const auto text = trimmedText(substitution))
        setSubstitution(text);
    if (const auto wordEnding = trimmedText(element.selectOne(wordEndElemIdentifier())))
        setWordEnding(wordEnding);
}

XmlElement Trigger::toXMLElement() const
{
    XmlElement element(xmlElementName());
    element.addAttribute(QStringLiteral("NAME"), name());
    element.addAttribute(QStringLiteral("TYPE"), typeDict().at(m_fields.type));
    element.addAttribute(QStringLiteral("FLAGS"), flags().flagString());
    addTextChild(element, wordEndElemIdentifier(), m_fields.wordEnding);
    if (m_fields.style)
        writeStyle(element, *m_fields.style);
    if (m_fields.sound)
        element.addAttribute(QStringLiteral("SOUND"), *m_fields.sound);
    element.addAttribute(QStringLiteral("AUDIO"), audioCueDict().at(m_fields.audioType));
    if (m_fields.voice)
        element.addAttribute(QStringLiteral("VOICE"), *m_fields.voice);
    addTextChild(element, replyElemIdentifier(), m_fields.reply);
    addTextChild(element, sayElemIdentifier(), m_fields.say);
    addTextChild(element, substitutionElemIdentifier(), m_fields.substitution);
    return element;
}
