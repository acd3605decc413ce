/*
 * Holds one world's settings in a single Settings value and changes each field through assign,
 * which hands the field and its key to changeProperty; setters whose change also alters a derived
 * value (telnetString, ansiEnabled, htmlEnabled) announce that key as well. A table of accessors,
 * built once, maps each name the settings panes bind to onto a getter that wraps the value in a
 * QVariant and a setter that first converts the QVariant with variantTo and refuses values the
 * field cannot hold. The font new worlds start with lives in one shared static, read by the
 * Settings defaults when a World is constructed. XML reading and writing are handed to
 * WorldElement.
 */
#include "model/World.h"

#include "model/Diagnostics.h"
#include "model/NumberText.h"
#include "model/WorldElement.h"

#include <cmath>
#include <functional>
#include <map>

namespace {

// Accepting a value from a binding: the wrong kind of value, or one the field cannot hold,
// gives nothing.
template <typename T>
std::optional<T> variantTo(const QVariant& value);

template <>
std::optional<QString> variantTo<QString>(const QVariant& value)
{
    if (!value.canConvert<QString>())
        return std::nullopt;
    return value.toString();
}

template <>
std::optional<bool> variantTo<bool>(const QVariant& value)
{
    if (!value.canConvert<bool>())
        return std::nullopt;
    return value.toBool();
}

// Any value QVariant can turn into a whole number is taken, as reported through the ok flag; the
// narrower integer types below build on this and check the range themselves.
template <>
std::optional<qint64> variantTo<qint64>(const QVariant& value)
{
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

// Out of range gives nothing rather than a wrapped value: 3000000000 exceeds the int maximum of
// 2147483647, so it is refused instead of cast.
template <>
std::optional<int> variantTo<int>(const QVariant& value)
{
    const auto number = variantTo<qint64>(value);
    if (!number || *number < std::numeric_limits<int>::min() ||
        *number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*number);
}

// Negative numbers are refused too, so -1 gives nothing instead of becoming 4294967295.
template <>
std::optional<quint32> variantTo<quint32>(const QVariant& value)
{
    const auto number = variantTo<qint64>(value);
    if (!number || *number < 0 || *number > std::numeric_limits<quint32>::max())
        return std::nullopt;
    return static_cast<quint32>(*number);
}

// NaN and the infinities are refused even when the conversion itself succeeds, so a font size can
// never become non-finite through a binding.
template <>
std::optional<double> variantTo<double>(const QVariant& value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

// Only a QVariant that already holds a Color is accepted; no conversion from text or any other
// type is tried.
template <>
std::optional<Color> variantTo<Color>(const QVariant& value)
{
    if (value.metaType() != QMetaType::fromType<Color>())
        return std::nullopt;
    return value.value<Color>();
}

template <>
std::optional<QPointF> variantTo<QPointF>(const QVariant& value)
{
    if (!value.canConvert<QPointF>())
        return std::nullopt;
    return value.toPointF();
}

template <>
std::optional<QSizeF> variantTo<QSizeF>(const QVariant& value)
{
    if (!value.canConvert<QSizeF>())
        return std::nullopt;
    return value.toSizeF();
}

// Only the numbers 0 and 1 are accepted; a failed conversion gives an empty optional, which
// compares unequal to both, so text or 2 gives nothing.
template <>
std::optional<LoggingType> variantTo<LoggingType>(const QVariant& value)
{
    const auto number = variantTo<qint64>(value);
    if (number == 0)
        return LoggingType::append;
    if (number == 1)
        return LoggingType::overwrite;
    return std::nullopt;
}

// One binding: get reads the property into a QVariant, set converts and writes it and tells
// whether the value was accepted.
struct Accessor {
    std::function<QVariant(const World&)> get;
    std::function<bool(World&, const QVariant&)> set;
};

// Builds a binding for a field of type T from a World getter and setter. The getter's result is
// turned into T before wrapping, so the QVariant holds exactly the type variantTo<T> expects back;
// set calls the setter only after variantTo<T> succeeds, otherwise it returns false and leaves the
// world untouched.
template <typename T, typename Getter, typename Setter>
Accessor accessor(Getter getter, Setter setter)
{
    return {
        [getter](const World& world) { return QVariant::fromValue(T(std::invoke(getter, world))); },
        [setter](World& world, const QVariant& value) {
            const auto converted = variantTo<T>(value);
            if (!converted)
                return false;
            std::invoke(setter, world, *converted);
            return true;
        }};
}

// Built on first use and shared by every world. A key is bindable only if it appears here; flags,
// logfilePath and intensityType have setters but no entry, so setValueForKey refuses them.
const std::map<QString, Accessor>& accessors()
{
    static const std::map<QString, Accessor> table = {
        {"name", accessor<QString>(&World::name, &World::setName)},
        {"editable", accessor<bool>(&World::editable, &World::setEditable)},
        {"port", accessor<quint32>(&World::port, &World::setPort)},
        {"host", accessor<QString>(&World::host, &World::setHost)},
        {"telnetString", accessor<QString>(&World::telnetString, &World::setTelnetString)},
        {"logonCmd", accessor<QString>(&World::logonCmd, &World::setLogonCmd)},
        {"logoffCmd", accessor<QString>(&World::logoffCmd, &World::setLogoffCmd)},
        {"cmdMarker", accessor<QString>(&World::cmdMarker, &World::setCmdMarker)},
        {"varMarker", accessor<QString>(&World::varMarker, &World::setVarMarker)},
        {"wildMarker", accessor<QString>(&World::wildMarker, &World::setWildMarker)},
        {"backColor", accessor<Color>(&World::backColor, &World::setBackColor)},
        {"foreColor", accessor<Color>(&World::foreColor, &World::setForeColor)},
        {"linkColor", accessor<Color>(&World::linkColor, &World::setLinkColor)},
        {"echoBackColor", accessor<Color>(&World::echoBackColor, &World::setEchoBackColor)},
        {"intenseColor", accessor<Color>(&World::intenseColor, &World::setIntenseColor)},
        {"fontName", accessor<QString>(&World::fontName, &World::setFontName)},
        {"fontSize", accessor<double>(&World::fontSize, &World::setFontSize)},
        {"monoFontName", accessor<QString>(&World::monoFontName, &World::setMonoFontName)},
        {"monoFontSize", accessor<double>(&World::monoFontSize, &World::setMonoFontSize)},
        {"MCPFontName", accessor<QString>(&World::MCPFontName, &World::setMCPFontName)},
        {"MCPFontSize", accessor<double>(&World::MCPFontSize, &World::setMCPFontSize)},
        {"inputRows", accessor<int>(&World::inputRows, &World::setInputRows)},
        {"outputRows", accessor<int>(&World::outputRows, &World::setOutputRows)},
        {"columns", accessor<int>(&World::columns, &World::setColumns)},
        {"position", accessor<QPointF>(&World::position, &World::setPosition)},
        {"windowSize", accessor<QSizeF>(&World::windowSize, &World::setWindowSize)},
        {"zoomed", accessor<bool>(&World::zoomed, &World::setZoomed)},
        {"outputMax", accessor<int>(&World::outputMax, &World::setOutputMax)},
        {"outputMin", accessor<int>(&World::outputMin, &World::setOutputMin)},
        {"flushTicks", accessor<int>(&World::flushTicks, &World::setFlushTicks)},
        {"retrySecs", accessor<int>(&World::retrySecs, &World::setRetrySecs)},
        {"keepAliveMins", accessor<int>(&World::keepAliveMins, &World::setKeepAliveMins)},
        {"ansiEnabled", accessor<bool>(&World::ansiEnabled, &World::setAnsiEnabled)},
        {"htmlEnabled", accessor<bool>(&World::htmlEnabled, &World::setHtmlEnabled)},
        {"loggingEnabled", accessor<bool>(&World::loggingEnabled, &World::setLoggingEnabled)},
        {"loggingType",
         {[](const World& world) { return QVariant(static_cast<int>(world.loggingType())); },
          [](World& world, const QVariant& value) {
              // Written by hand because LoggingType crosses the binding as an int: reading gives
              // the enumerator's integer value, and writing accepts only 0 for append or 1 for
              // overwrite.
              const auto type = variantTo<LoggingType>(value);
              if (type)
                  world.setLoggingType(*type);
              return type.has_value();
          }}},
    };
    return table;
}

// The family and size that every new world's three fonts start from, shared by all worlds.
struct DefaultFont {
    QString family = QStringLiteral("Monaco");
    double pointSize = 9;
};

// A function-local static, made on first call, so it exists before any Settings default member
// initializer reads it.
DefaultFont& defaultFont()
{
    static DefaultFont font;
    return font;
}

} // namespace

World::World() = default;

void World::setDefaultFont(const QString& family, double pointSize)
{
    // The Settings initializers read this when a World is constructed, so only worlds made after
    // the call see the new font; existing worlds keep theirs.
    defaultFont() = DefaultFont{family, pointSize};
}

QString World::defaultFontFamily()
{
    return defaultFont().family;
}

double World::defaultFontSize()
{
    return defaultFont().pointSize;
}

std::shared_ptr<World> World::copy() const
{
    auto world = std::make_shared<World>();
    // Settings are copied whole and editable is then forced on, so a copy of a non-editable world
    // can still be changed.
    world->m_settings = m_settings;
    world->m_settings.editable = true;
    // The name is not part of Settings, so it is carried over separately through the inherited
    // accessor.
    world->setName(name());
    // The same records in lists of the copy's own: a document given an edited copy of its world
    // (the world settings) keeps its triggers and macros.
    world->m_triggerMan.objects = m_triggerMan.objects;
    world->m_macroMan.objects = m_macroMan.objects;
    return world;
}

std::shared_ptr<World> World::copyWithOwnRecords() const
{
    // Starts from copy, then replaces each shared trigger and macro with its own copy, so after
    // the loops the two worlds share no record.
    auto world = copy();
    for (auto& trigger : world->m_triggerMan.objects)
        trigger = trigger->copy();
    for (auto& macro : world->m_macroMan.objects)
        macro = macro->copy();
    return world;
}

template <typename T>
void World::assign(T Settings::*field, const T& value, const char* key)
{
    // Writes through a pointer to the Settings member, so one template serves every field; the key
    // names the property for changeProperty.
    changeProperty(m_settings.*field, value, key);
}

void World::announce(const char* key)
{
    // For a key whose value changed without its own field being assigned, such as telnetString,
    // which is built from host and port.
    emit propertyChanged(QString::fromLatin1(key));
}

void World::setEditable(bool editable)
{
    assign(&Settings::editable, editable, "editable");
}

void World::setPort(quint32 port)
{
    // Returning on an unchanged port keeps telnetString from being announced when nothing moved.
    if (port == m_settings.port)
        return;
    assign(&Settings::port, port, "port");
    announce("telnetString");
}

void World::setHost(const QString& host)
{
    // As in setPort: telnetString is announced only when the host really changes.
    if (host == m_settings.host)
        return;
    assign(&Settings::host, host, "host");
    announce("telnetString");
}

void World::setLogonCmd(const QString& command)
{
    assign(&Settings::logonCmd, command, "logonCmd");
}

void World::setLogoffCmd(const QString& command)
{
    assign(&Settings::logoffCmd, command, "logoffCmd");
}

void World::setCmdMarker(const QString& marker)
{
    assign(&Settings::cmdMarker, marker, "cmdMarker");
}

void World::setVarMarker(const QString& marker)
{
    assign(&Settings::varMarker, marker, "varMarker");
}

void World::setWildMarker(const QString& marker)
{
    assign(&Settings::wildMarker, marker, "wildMarker");
}

void World::setBackColor(const Color& color)
{
    assign(&Settings::backColor, color, "backColor");
}

void World::setForeColor(const Color& color)
{
    assign(&Settings::foreColor, color, "foreColor");
}

void World::setLinkColor(const Color& color)
{
    assign(&Settings::linkColor, color, "linkColor");
}

void World::setEchoBackColor(const Color& color)
{
    assign(&Settings::echoBackColor, color, "echoBackColor");
}

void World::setIntenseColor(const Color& color)
{
    assign(&Settings::intenseColor, color, "intenseColor");
}

void World::setFontName(const QString& name)
{
    assign(&Settings::fontName, name, "fontName");
}

void World::setFontSize(double size)
{
    assign(&Settings::fontSize, size, "fontSize");
}

void World::setMonoFontName(const QString& name)
{
    assign(&Settings::monoFontName, name, "monoFontName");
}

void World::setMonoFontSize(double size)
{
    assign(&Settings::monoFontSize, size, "monoFontSize");
}

void World::setMCPFontName(const QString& name)
{
    assign(&Settings::MCPFontName, name, "MCPFontName");
}

void World::setMCPFontSize(double size)
{
    assign(&Settings::MCPFontSize, size, "MCPFontSize");
}

void World::setInputRows(int rows)
{
    assign(&Settings::inputRows, rows, "inputRows");
}

void World::setOutputRows(int rows)
{
    assign(&Settings::outputRows, rows, "outputRows");
}

void World::setColumns(int columns)
{
    assign(&Settings::columns, columns, "columns");
}

void World::setPosition(QPointF position)
{
    assign(&Settings::position, position, "position");
}

void World::setWindowSize(QSizeF size)
{
    assign(&Settings::windowSize, size, "windowSize");
}

void World::setZoomed(bool zoomed)
{
    assign(&Settings::zoomed, zoomed, "zoomed");
}

void World::setOutputMax(int value)
{
    assign(&Settings::outputMax, value, "outputMax");
}

void World::setOutputMin(int value)
{
    assign(&Settings::outputMin, value, "outputMin");
}

void World::setFlushTicks(int value)
{
    assign(&Settings::flushTicks, value, "flushTicks");
}

void World::setRetrySecs(int value)
{
    assign(&Settings::retrySecs, value, "retrySecs");
}

void World::setKeepAliveMins(int value)
{
    assign(&Settings::keepAliveMins, value, "keepAliveMins");
}

void World::setLogfilePath(const QString& path)
{
    assign(&Settings::logfilePath, path, "logfilePath");
}

void World::setLoggingEnabled(bool enabled)
{
    assign(&Settings::loggingEnabled, enabled, "loggingEnabled");
}

void World::setLoggingType(LoggingType type)
{
    assign(&Settings::loggingType, type, "loggingType");
}

void World::setFlags(WorldFlags flags)
{
    // The flags field holds both the ansi and html bits, and the panes bind to ansiEnabled and
    // htmlEnabled rather than flags, so each is read before and after the assignment and announced
    // only if its bit changed. Turning html off, for example, announces htmlEnabled but not
    // ansiEnabled.
    const bool ansiBefore = ansiEnabled();
    const bool htmlBefore = htmlEnabled();
    assign(&Settings::flags, flags, "flags");
    if (ansiBefore != ansiEnabled())
        announce("ansiEnabled");
    if (htmlBefore != htmlEnabled())
        announce("htmlEnabled");
}

void World::setAnsiEnabled(bool enabled)
{
    // Goes through setFlags so the ansiEnabled announcement follows the flags change; every other
    // bit in the set is kept.
    WorldFlags changed = flags();
    changed.setBits(WorldFlags::ansi, enabled);
    setFlags(changed);
}

void World::setHtmlEnabled(bool enabled)
{
    WorldFlags changed = flags();
    changed.setBits(WorldFlags::html, enabled);
    setFlags(changed);
}

void World::setIntensityType(IntensityType type)
{
    assign(&Settings::intensityType, type, "intensityType");
}

QString World::telnetString() const
{
    if (host().isEmpty())
        return {};
    return TelnetIdentifier.toString() + host() + u':' + QString::number(port());
}

void World::setTelnetString(const QString& text)
{
    QStringView address = text;
    if (address.startsWith(TelnetIdentifier))
        address = address.mid(TelnetIdentifier.size());
    const QList<QStringView> parts = address.split(u':');

    QStringView portText;
    // Any text with exactly three colons is taken this way: the host becomes localhost and the
    // last part is read as the port.
    if (parts.size() == 4) {
        // An IPv6 literal such as "::1:23" splits into four parts; it names this machine.
        setHost(QStringLiteral("localhost"));
        portText = parts[3];
    } else if (parts.size() == 2) {
        setHost(parts[0].toString());
        portText = parts[1];
    } else {
        return;
    }
    // The host is already set by now, so a port that does not parse keeps the old port while the
    // host still changes.
    if (const auto number = NumberText::toInteger<quint32>(portText))
        setPort(*number);
}

const QStringList& World::keys()
{
    // Built once from the accessor table, so the names follow std::map order, which compares
    // UTF-16 code units: "MCPFontName" comes before "ansiEnabled" because uppercase letters sort
    // first.
    static const QStringList names = [] {
        QStringList list;
        for (const auto& [key, access] : accessors())
            list.append(key);
        return list;
    }();
    return names;
}

QVariant World::valueForKey(const QString& key) const
{
    const auto found = accessors().find(key);
    // An unknown key gives an invalid QVariant, which callers can tell apart with isValid.
    return found == accessors().end() ? QVariant() : found->second.get(*this);
}

bool World::setValueForKey(const QString& key, const QVariant& value)
{
    const auto found = accessors().find(key);
    // Short-circuits: an unknown key returns false without reaching any setter.
    return found != accessors().end() && found->second.set(*this, value);
}

void World::parseXML(const XmlSelection& element)
{
    // Reading goes through the same public setters as editing, so each value read takes the same
    // path as a change made in the panes.
    WorldElement::read(element, *this);
}

XmlElement World::toXMLElement() const
{
    return WorldElement::write(*this);
}
