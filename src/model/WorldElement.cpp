/*
 * Converts a World to and from its XML element. Reading walks the element's attributes and looks
 * each name up in a table of readers, built once, that parse the text and call the matching World
 * setter; a value that does not parse leaves that setting as it was, and an unknown name is
 * printed and recorded as skipped. The log-on and log-off commands come from child elements after
 * all attributes, then the trigger and macro managers read the same element. Writing emits the
 * attributes in a fixed order and adds only the children that have content.
 */
#include "model/WorldElement.h"

#include "model/Diagnostics.h"
#include "model/NumberText.h"
#include "model/World.h"

#include <functional>
#include <map>

namespace {

// An enumerator outside the three named ones falls out of the switch and is written as "auto", as
// automatic itself is.
QString intensityText(IntensityType type)
{
    switch (type) {
    case IntensityType::bold:
        return QStringLiteral("bold");
    case IntensityType::color:
        return QStringLiteral("color");
    case IntensityType::automatic:
        break;
    }
    return QStringLiteral("auto");
}

QString loggingText(LoggingType type)
{
    return type == LoggingType::overwrite ? QStringLiteral("overwrite") : QStringLiteral("append");
}

// Accepts the words intensityText writes and also the numbers 1 (bold) and 2 (color); everything
// else, including 0 and unreadable text, reads as automatic.
IntensityType intensityFromText(const QString& text)
{
    if (text == u"auto")
        return IntensityType::automatic;
    if (text == u"bold")
        return IntensityType::bold;
    if (text == u"color")
        return IntensityType::color;
    const auto number = NumberText::toInt64(text);
    if (number == 1)
        return IntensityType::bold;
    if (number == 2)
        return IntensityType::color;
    return IntensityType::automatic;
}

LoggingType loggingFromText(const QString& text)
{
    // Only the exact text "overwrite" selects overwrite; anything else, "OVERWRITE" included,
    // reads as append.
    return text == u"overwrite" ? LoggingType::overwrite : LoggingType::append;
}

// Two numbers as for a font size, separated by a comma; nothing unless there are exactly two.
std::optional<std::pair<double, double>> numberPair(const QString& text)
{
    const QStringList parts = text.split(u',');
    if (parts.size() != 2)
        return std::nullopt;
    // Example: "44,0" gives (44, 0); "44" and "1,2,3" give nothing, as does a pair where
    // toBoundedFloat refuses either part.
    const auto first = NumberText::toBoundedFloat(parts[0]);
    const auto second = NumberText::toBoundedFloat(parts[1]);
    if (!first || !second)
        return std::nullopt;
    return std::pair(*first, *second);
}

void readResolution(const QString& text, World& world)
{
    // The order write produces: "24x80x2" sets 24 output rows, 80 columns and 2 input rows.
    const QStringList parts = text.split(u'x');
    if (parts.size() != 3)
        return;
    const auto outputRows = NumberText::toInteger<int>(parts[0]);
    const auto columns = NumberText::toInteger<int>(parts[1]);
    const auto inputRows = NumberText::toInteger<int>(parts[2]);
    // All three are checked before any is set, so one bad part leaves all three settings as they
    // were.
    if (!outputRows || !columns || !inputRows)
        return;
    world.setOutputRows(*outputRows);
    world.setColumns(*columns);
    world.setInputRows(*inputRows);
}

using AttributeReader = std::function<void(const QString& value, World& world)>;

AttributeReader textInto(void (World::*setter)(const QString&))
{
    // textInto passes the text on unchanged, even when it is empty.
    return [setter](const QString& value, World& world) { (world.*setter)(value); };
}

AttributeReader colorInto(void (World::*setter)(const Color&))
{
    return [setter](const QString& value, World& world) {
        // The setter runs only when fromHexText accepts the text, so a malformed colour keeps the
        // earlier value.
        if (const auto color = Color::fromHexText(value))
            (world.*setter)(*color);
    };
}

AttributeReader sizeInto(void (World::*setter)(double))
{
    return [setter](const QString& value, World& world) {
        if (const auto size = NumberText::toBoundedFloat(value))
            (world.*setter)(*size);
    };
}

AttributeReader integerInto(void (World::*setter)(int))
{
    return [setter](const QString& value, World& world) {
        if (const auto number = NumberText::toInteger<int>(value))
            (world.*setter)(*number);
    };
}

const std::map<QString, AttributeReader>& attributeReaders()
{
    // Keys are compared exactly, so attribute names are case-sensitive: "name" does not match
    // "NAME" and is reported as skipped.
    static const std::map<QString, AttributeReader> readers = {
        {"NAME", textInto(&World::setName)},
        {"URL",
         [](const QString& value, World& world) {
             // A URL without the telnet prefix is ignored; the empty URL written for a world
             // without a host therefore leaves host and port alone.
             if (value.startsWith(World::TelnetIdentifier))
                 world.setTelnetString(value);
         }},
        {"FLAGS", [](const QString& value,
                     World& world) { world.setFlags(WorldFlags::fromFlagString(value)); }},
        {"CMDMARKER", textInto(&World::setCmdMarker)},
        {"VARMARKER", textInto(&World::setVarMarker)},
        {"WILDMARKER", textInto(&World::setWildMarker)},
        {"FORECOLOR", colorInto(&World::setForeColor)},
        {"BACKCOLOR", colorInto(&World::setBackColor)},
        {"LINKCOLOR", colorInto(&World::setLinkColor)},
        {"ECHOBGCOLOR", colorInto(&World::setEchoBackColor)},
        {"INTENSECOLOR", colorInto(&World::setIntenseColor)},
        {"INTENSETYPE", [](const QString& value,
                           World& world) { world.setIntensityType(intensityFromText(value)); }},
        {"FONT", textInto(&World::setFontName)},
        {"FONTSIZE", sizeInto(&World::setFontSize)},
        {"MONO", textInto(&World::setMonoFontName)},
        {"MONOSIZE", sizeInto(&World::setMonoFontSize)},
        {"MCPFONT", textInto(&World::setMCPFontName)},
        {"MCPFONTSIZE", sizeInto(&World::setMCPFontSize)},
        {"RESOLUTION", readResolution},
        {"POSITION",
         [](const QString& value, World& world) {
             // Both POSITION and WINDOWSIZE need exactly two numbers; otherwise the window keeps
             // its previous geometry.
             if (const auto pair = numberPair(value))
                 world.setPosition(QPointF(pair->first, pair->second));
         }},
        {"WINDOWSIZE",
         [](const QString& value, World& world) {
             if (const auto pair = numberPair(value))
                 world.setWindowSize(QSizeF(pair->first, pair->second));
         }},
        {"ZOOMED", [](const QString& value, World& world) { world.setZoomed(value == u"TRUE"); }},
        {"OUTPUTMAX", integerInto(&World::setOutputMax)},
        {"OUTPUTMIN", integerInto(&World::setOutputMin)},
        {"FLUSHTICKS", integerInto(&World::setFlushTicks)},
        {"RETRYSECS", integerInto(&World::setRetrySecs)},
        {"KEEPALIVEMINS", integerInto(&World::setKeepAliveMins)},
        {"LOGFILEPATH", textInto(&World::setLogfilePath)},
        {"LOGGINGENABLED",
         [](const QString& value, World& world) { world.setLoggingEnabled(value == u"TRUE"); }},
        {"LOGGINGTYPE",
         [](const QString& value, World& world) { world.setLoggingType(loggingFromText(value)); }},
        {"LOGOFFCMD", textInto(&World::setLogoffCmd)},
    };
    return readers;
}

std::optional<QString> trimmedChildText(const XmlSelection& element, QStringView name)
{
    // An absent child gives nothing, so no setter is called; a present one is trimmed of
    // surrounding whitespace, even if it then ends up empty.
    const auto text = element.selectOne(name.toString()).text();
    if (!text)
        return std::nullopt;
    return text->trimmed();
}

} // namespace

void WorldElement::read(const XmlSelection& element, World& world)
{
    for (const XmlAttribute& attribute : element.attributes()) {
        const auto reader = attributeReaders().find(attribute.name);
        if (reader == attributeReaders().end()) {
            // Printed for the console and also recorded on the element, and reading then carries
            // on with the next attribute.
            Diagnostics::print(u"skipping world XML attribute ", attribute.name);
            element.noteSkippedAttribute(attribute.name);
        } else
            reader->second(attribute.value, world);
    }
    // Child elements are read after every attribute, so a LOGOFFCMD child replaces whatever a
    // LOGOFFCMD attribute set.
    if (const auto logon = trimmedChildText(element, World::LogonCmdElemIdentifier))
        world.setLogonCmd(*logon);
    if (const auto logoff = trimmedChildText(element, World::LogoffCmdElemIdentifier))
        world.setLogoffCmd(*logoff);
    // Both managers are handed this WORLD element itself, after the world's own settings are in
    // place.
    world.triggerMan().parseXML(element);
    world.macroMan().parseXML(element);
}

XmlElement WorldElement::write(const World& world)
{
    XmlElement element(World::xmlElementName());
    // Attribute names are ASCII literals, converted from Latin-1 in this one place.
    const auto add = [&element](const char* name, const QString& value) {
        element.addAttribute(QString::fromLatin1(name), value);
    };
    // A colour whose attributeText gives nothing is left out, and reading it back then keeps the
    // default colour.
    const auto addColor = [&add](const char* name, const Color& color) {
        if (const auto text = color.attributeText())
            add(name, *text);
    };

    // URL and NAME are always written, even when empty.
    add("URL", world.telnetString());
    add("NAME", world.name());
    add("FLAGS", world.flags().flagString());
    add("CMDMARKER", world.cmdMarker());
    add("VARMARKER", world.varMarker());
    add("WILDMARKER", world.wildMarker());
    addColor("FORECOLOR", world.foreColor());
    addColor("BACKCOLOR", world.backColor());
    addColor("LINKCOLOR", world.linkColor());
    addColor("ECHOBGCOLOR", world.echoBackColor());
    addColor("INTENSECOLOR", world.intenseColor());
    add("INTENSETYPE", intensityText(world.intensityType()));
    add("FONT", world.fontName());
    add("FONTSIZE", NumberText::integerPart(world.fontSize()));
    add("MONO", world.monoFontName());
    add("MONOSIZE", NumberText::integerPart(world.monoFontSize()));
    add("MCPFONT", world.MCPFontName());
    add("MCPFONTSIZE", NumberText::integerPart(world.MCPFontSize()));
    // Output rows, columns, then input rows, the order readResolution expects; the defaults give
    // "24x80x2".
    add("RESOLUTION", QStringLiteral("%1x%2x%3")
                          .arg(world.outputRows())
                          .arg(world.columns())
                          .arg(world.inputRows()));
    // Two numbers joined by a comma, the shape numberPair reads back.
    add("POSITION", NumberText::integerPart(world.position().x()) + u',' +
                        NumberText::integerPart(world.position().y()));
    add("WINDOWSIZE", NumberText::integerPart(world.windowSize().width()) + u',' +
                          NumberText::integerPart(world.windowSize().height()));
    add("ZOOMED", XmlElement::booleanText(world.zoomed()));
    add("OUTPUTMAX", QString::number(world.outputMax()));
    add("OUTPUTMIN", QString::number(world.outputMin()));
    add("FLUSHTICKS", QString::number(world.flushTicks()));
    add("RETRYSECS", QString::number(world.retrySecs()));
    add("KEEPALIVEMINS", QString::number(world.keepAliveMins()));
    add("LOGFILEPATH", world.logfilePath());
    add("LOGGINGENABLED", XmlElement::booleanText(world.loggingEnabled()));
    add("LOGGINGTYPE", loggingText(world.loggingType()));

    // An empty command gets no child, and reading then leaves that command as it was.
    if (!world.logonCmd().isEmpty())
        element.addChild(XmlElement(World::LogonCmdElemIdentifier.toString(), world.logonCmd()));
    if (!world.logoffCmd().isEmpty())
        element.addChild(XmlElement(World::LogoffCmdElemIdentifier.toString(), world.logoffCmd()));
    // The initializer list holds const elements, so each container is a copy that can then be
    // moved into the element; only containers with children are added, so a world without triggers
    // writes no trigger container.
    for (XmlElement container :
         {world.triggerMan().toXMLElement(), world.macroMan().toXMLElement()}) {
        if (container.childCount() > 0)
            element.addChild(std::move(container));
    }
    return element;
}
