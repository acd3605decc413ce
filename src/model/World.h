#pragma once

#include "model/Color.h"
#include "model/IntensityType.h"
#include "model/LoggingType.h"
#include "model/MacroMan.h"
#include "model/QuorlanObject.h"
#include "model/TriggerMan.h"
#include "model/WorldFlags.h"

#include <QPointF>
#include <QSizeF>
#include <QStringList>
#include <QVariant>

#include <memory>

// One game server and how to present it: address, log-on command, fonts, colours, window
// geometry, session logging, flags, and the world's own triggers and macros. Its element in the
// files is "WORLD". Every setter announces the change through propertyChanged, and the settings
// panes reach the editable properties by name (valueForKey / setValueForKey).
class World : public QuorlanObject {
    Q_OBJECT

public:
    static QString xmlContainerName() { return QStringLiteral("WORLDS"); }
    static QString xmlElementName() { return QStringLiteral("WORLD"); }
    static constexpr QStringView TelnetIdentifier = u"telnet://";
    static constexpr QStringView LogonCmdElemIdentifier = u"LOGONCMD";
    static constexpr QStringView LogoffCmdElemIdentifier = u"LOGOFFCMD";

    World();

    // The font a new world starts with, for its text, its fixed-width text and MCP: "Monaco" at 9
    // points until the desktop names its own fixed-width font, once at start-up, before any world
    // is made. A world read from a file takes the font the file names.
    static void setDefaultFont(const QString& family, double pointSize);

    // A new world with the same settings, editable, whose trigger and macro lists hold the same
    // records as this world's.
    std::shared_ptr<World> copy() const;
    // The same, with copies of the triggers and macros: a document opened on it edits records of
    // its own, never those of the world it came from.
    std::shared_ptr<World> copyWithOwnRecords() const;

    bool editable() const { return m_settings.editable; }
    void setEditable(bool editable);
    quint32 port() const { return m_settings.port; }
    void setPort(quint32 port);
    const QString& host() const { return m_settings.host; }
    void setHost(const QString& host);
    const QString& logonCmd() const { return m_settings.logonCmd; }
    void setLogonCmd(const QString& command);
    const QString& logoffCmd() const { return m_settings.logoffCmd; }
    void setLogoffCmd(const QString& command);
    const QString& cmdMarker() const { return m_settings.cmdMarker; }
    void setCmdMarker(const QString& marker);
    const QString& varMarker() const { return m_settings.varMarker; }
    void setVarMarker(const QString& marker);
    const QString& wildMarker() const { return m_settings.wildMarker; }
    void setWildMarker(const QString& marker);

    const Color& backColor() const { return m_settings.backColor; }
    void setBackColor(const Color& color);
    const Color& foreColor() const { return m_settings.foreColor; }
    void setForeColor(const Color& color);
    const Color& linkColor() const { return m_settings.linkColor; }
    void setLinkColor(const Color& color);
    const Color& echoBackColor() const { return m_settings.echoBackColor; }
    void setEchoBackColor(const Color& color);
    const Color& intenseColor() const { return m_settings.intenseColor; }
    void setIntenseColor(const Color& color);

    const QString& fontName() const { return m_settings.fontName; }
    void setFontName(const QString& name);
    double fontSize() const { return m_settings.fontSize; }
    void setFontSize(double size);
    const QString& monoFontName() const { return m_settings.monoFontName; }
    void setMonoFontName(const QString& name);
    double monoFontSize() const { return m_settings.monoFontSize; }
    void setMonoFontSize(double size);
    const QString& MCPFontName() const { return m_settings.MCPFontName; }
    void setMCPFontName(const QString& name);
    double MCPFontSize() const { return m_settings.MCPFontSize; }
    void setMCPFontSize(double size);

    int inputRows() const { return m_settings.inputRows; }
    void setInputRows(int rows);
    int outputRows() const { return m_settings.outputRows; }
    void setOutputRows(int rows);
    int columns() const { return m_settings.columns; }
    void setColumns(int columns);
    QPointF position() const { return m_settings.position; }
    void setPosition(QPointF position);
    QSizeF windowSize() const { return m_settings.windowSize; }
    void setWindowSize(QSizeF size);
    bool zoomed() const { return m_settings.zoomed; }
    void setZoomed(bool zoomed);

    int outputMax() const { return m_settings.outputMax; }
    void setOutputMax(int value);
    int outputMin() const { return m_settings.outputMin; }
    void setOutputMin(int value);
    int flushTicks() const { return m_settings.flushTicks; }
    void setFlushTicks(int value);
    int retrySecs() const { return m_settings.retrySecs; }
    void setRetrySecs(int value);
    int keepAliveMins() const { return m_settings.keepAliveMins; }
    void setKeepAliveMins(int value);

    const QString& logfilePath() const { return m_settings.logfilePath; }
    void setLogfilePath(const QString& path);
    bool loggingEnabled() const { return m_settings.loggingEnabled; }
    void setLoggingEnabled(bool enabled);
    LoggingType loggingType() const { return m_settings.loggingType; }
    void setLoggingType(LoggingType type);

    WorldFlags flags() const { return m_settings.flags; }
    void setFlags(WorldFlags flags);
    bool ansiEnabled() const { return flags().contains(WorldFlags::ansi); }
    void setAnsiEnabled(bool enabled);
    bool htmlEnabled() const { return flags().contains(WorldFlags::html); }
    void setHtmlEnabled(bool enabled);
    IntensityType intensityType() const { return m_settings.intensityType; }
    void setIntensityType(IntensityType type);

    // "telnet://host:port", or empty without a host. Writing takes "host:port" with or without
    // the prefix; a text of another shape changes nothing, and a port that is not a number keeps
    // the old port.
    QString telnetString() const;
    void setTelnetString(const QString& text);

    TriggerMan& triggerMan() { return m_triggerMan; }
    const TriggerMan& triggerMan() const { return m_triggerMan; }
    MacroMan& macroMan() { return m_macroMan; }
    const MacroMan& macroMan() const { return m_macroMan; }

    // The properties the settings panes bind to, by name; writing one announces it. A value of
    // the wrong type, or an unknown name, changes nothing and gives false.
    static const QStringList& keys();
    QVariant valueForKey(const QString& key) const;
    bool setValueForKey(const QString& key, const QVariant& value);

    void parseXML(const XmlSelection& element) override;
    XmlElement toXMLElement() const override;

private:
    static QString defaultFontFamily();
    static double defaultFontSize();

    struct Settings {
        bool editable = true;
        quint32 port = 0;
        QString host;
        QString logonCmd;
        QString logoffCmd;
        QString cmdMarker = QStringLiteral("##");
        QString varMarker = QStringLiteral("%%");
        QString wildMarker = QStringLiteral("$$");
        Color backColor = Color::rgb(0x66 / 255.0, 0x66 / 255.0, 0x99 / 255.0);
        Color foreColor = Color::rgb(1, 1, 1);
        Color linkColor = Color::rgb(0, 0, 1);
        Color echoBackColor = Color::rgb(0x9C / 255.0, 0xA6 / 255.0, 0xFF / 255.0);
        Color intenseColor = Color::rgb(1, 1, 1);
        QString fontName = defaultFontFamily();
        double fontSize = defaultFontSize();
        QString monoFontName = defaultFontFamily();
        double monoFontSize = defaultFontSize();
        QString MCPFontName = defaultFontFamily();
        double MCPFontSize = defaultFontSize();
        int inputRows = 2;
        int outputRows = 24;
        int columns = 80;
        QPointF position{44, 0};
        QSizeF windowSize{480, 270};
        bool zoomed = false;
        int outputMax = 102400;
        int outputMin = 25600;
        int flushTicks = 30;
        int retrySecs = 0;
        int keepAliveMins = 0;
        QString logfilePath;
        bool loggingEnabled = false;
        LoggingType loggingType = LoggingType::append;
        WorldFlags flags{WorldFlags::ansi, WorldFlags::html};
        IntensityType intensityType = IntensityType::automatic;
    };

    template <typename T>
    void assign(T Settings::*field, const T& value, const char* key);
    void announce(const char* key);

    Settings m_settings;
    TriggerMan m_triggerMan;
    MacroMan m_macroMan;
};
