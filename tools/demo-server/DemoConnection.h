#pragma once

#include "TelnetInput.h"

#include <QObject>
#include <QString>

class DemoServer;
class QTcpSocket;

// One player's conversation with the demo world: telnet negotiation, login, commands, flood.
class DemoConnection : public QObject {
    Q_OBJECT

public:
    // Takes the socket over and becomes a child of server.
    DemoConnection(QTcpSocket* socket, DemoServer& server);

    bool isPlaying() const { return m_stage == Stage::Playing; }
    QString name() const { return m_name; }
    QString terminalType() const { return m_terminalType; }
    int room() const { return m_room; }

    // Something another player did; a fresh prompt follows so the player's input line stays clear.
    void notify(const QByteArray& text);

private:
    enum class Stage { Name, Password, Playing, Leaving };

    void readInput();
    void answerNegotiation(const TelnetInput::Command& command);
    void handleLine(const QString& line);
    void handleCommand(const QString& line);
    void send(const QByteArray& bytes);
    void sendPrompt();
    void askName();
    void look();
    void move(const QString& direction);
    void say(const QString& text);
    void who();
    void help();
    void quit();
    void shutDownOutputWhenWritten();
    void startFlood(const QStringList& words);
    void continueFlood();
    bool isFlooding() const { return m_floodNext < m_floodEnd || !m_floodTail.isEmpty(); }
    void leave();

    QTcpSocket* m_socket;
    DemoServer& m_server;
    TelnetInput m_telnet;
    QByteArray m_pendingLine;
    Stage m_stage = Stage::Name;
    QString m_name;
    QString m_terminalType;
    int m_room = 0;
    qint64 m_floodNext = 0;
    qint64 m_floodEnd = 0;
    bool m_floodSplit = false;
    bool m_floodWaitsForSocket = false;
    QByteArray m_floodTail;
    bool m_outputShutDown = false;
};
