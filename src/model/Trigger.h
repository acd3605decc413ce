#pragma once

#include "model/QuorlanObject.h"
#include "model/TrigAppearance.h"
#include "model/TrigAudioType.h"
#include "model/TrigFlags.h"
#include "model/TrigMatching.h"
#include "model/TrigSpecifier.h"
#include "model/TrigTextStyle.h"
#include "model/TrigType.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>

// A reaction to a line of text ("TRIGGER" element). The name is the pattern searched for; the
// fields say how to search, what to do with the matched text and what else to do on a match.
class Trigger : public QuorlanObject {
    Q_OBJECT

public:
    // Everything a trigger stores besides its name, as one value: what the full constructor
    // takes, what a copy carries over, and what a save and reload must give back. The defaults
    // are those of a new trigger.
    struct Fields {
        TrigAudioType audioType = TrigAudioType::silent;
        TrigAppearance appearance = TrigAppearance::changeAppearance;
        TrigMatching matching = TrigMatching::exact;
        TrigSpecifier specifier = TrigSpecifier::lineContains;
        TrigType type = TrigType::output;
        bool caseSensitive = false;
        bool enabled = true;
        bool useSubstitution = false;
        bool echoReply = false;
        std::optional<QString> reply = std::nullopt;
        std::optional<QString> say = std::nullopt;
        std::optional<QString> sound = std::nullopt;
        std::optional<TrigTextStyle> style = std::nullopt;
        std::optional<QString> substitution = std::nullopt;
        std::optional<QString> voice = std::nullopt;
        std::optional<QString> wordEnding = std::nullopt;

        friend bool operator==(const Fields&, const Fields&) = default;
    };

    static QString xmlContainerName() { return QStringLiteral("TRIGGERS"); }
    static QString xmlElementName() { return QStringLiteral("TRIGGER"); }
    static QString replyElemIdentifier() { return QStringLiteral("REPLY"); }
    static QString sayElemIdentifier() { return QStringLiteral("SAY"); }
    // The misspelt name that older files use; read, never written.
    static QString subsitutionElemIdentifier() { return QStringLiteral("SUBSITUTION"); }
    static QString substitutionElemIdentifier() { return QStringLiteral("SUBSTITUTION"); }
    static QString wordEndElemIdentifier() { return QStringLiteral("WORDEND"); }

    // The texts of the "AUDIO" and "TYPE" attributes.
    static const std::map<TrigAudioType, QString>& audioCueDict();
    static const std::map<TrigType, QString>& typeDict();

    Trigger(); // a new trigger: the default fields, named "<new trigger>"
    // A given flags word is applied last, so it overrides the fields it covers.
    Trigger(const QString& name, std::optional<TrigFlags> flags, Fields fields);

    // The same fields (and matched text) under a new identity.
    std::shared_ptr<Trigger> copy() const;

    const Fields& fields() const { return m_fields; }

    TrigAudioType audioType() const { return m_fields.audioType; }
    void setAudioType(TrigAudioType audioType);
    TrigAppearance appearance() const { return m_fields.appearance; }
    void setAppearance(TrigAppearance appearance);
    TrigMatching matching() const { return m_fields.matching; }
    void setMatching(TrigMatching matching);
    TrigSpecifier specifier() const { return m_fields.specifier; }
    void setSpecifier(TrigSpecifier specifier);
    TrigType type() const { return m_fields.type; }
    void setType(TrigType type);

    bool caseSensitive() const { return m_fields.caseSensitive; }
    void setCaseSensitive(bool caseSensitive);
    bool enabled() const { return m_fields.enabled; }
    void setEnabled(bool enabled);
    bool useSubstitution() const { return m_fields.useSubstitution; }
    void setUseSubstitution(bool useSubstitution);
    bool echoReply() const { return m_fields.echoReply; }
    void setEchoReply(bool echoReply);

    const std::optional<QString>& reply() const { return m_fields.reply; }
    void setReply(std::optional<QString> reply);
    const std::optional<QString>& say() const { return m_fields.say; }
    void setSay(std::optional<QString> say);
    const std::optional<QString>& sound() const { return m_fields.sound; }
    void setSound(std::optional<QString> sound);
    const std::optional<TrigTextStyle>& style() const { return m_fields.style; }
    void setStyle(std::optional<TrigTextStyle> style);
    const std::optional<QString>& substitution() const { return m_fields.substitution; }
    void setSubstitution(std::optional<QString> substitution);
    const std::optional<QString>& voice() const { return m_fields.voice; }
    void setVoice(std::optional<QString> voice);
    const std::optional<QString>& wordEnding() const { return m_fields.wordEnding; }
    void setWordEnding(std::optional<QString> wordEnding);

    // What the last match attempt collected. A run-time value of the matcher: never saved, and
    // not announced through propertyChanged since no editor shows it.
    const QString& matchedText() const { return m_matchedText; }
    void setMatchedText(const QString& text) { m_matchedText = text; }

    // The options as the files pack them, and back. Applying sets every field the word covers,
    // except that a word without a matching bit keeps the matching.
    TrigFlags flags() const;
    void applyFlags(TrigFlags flags);

    void parseXML(const XmlSelection& element) override;
    XmlElement toXMLElement() const override;

private:
    struct StyleAttributes;

    // False for an attribute that is not a trigger's.
    bool readAttribute(const XmlAttribute& attribute, StyleAttributes& styleAttributes);
    void readChildren(const XmlSelection& element);

    Fields m_fields;
    QString m_matchedText;
};
