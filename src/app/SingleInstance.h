#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QLocalServer;
class QLocalSocket;

// One running application per user: a later launch hands its files to the running one over a
// local socket and leaves. The socket lives in a folder that only the user can enter, and the
// running instance also checks that each peer is the same user, so no one else can make it open
// files.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // `socketPath` is a full path; see defaultSocketPath().
    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // In the user's runtime folder ($XDG_RUNTIME_DIR), else in a folder of the user's own under
    // the temporary folder; empty when that folder is not safely the user's.
    static QString defaultSocketPath();
    // Makes `folder` (mode 0700) if it is missing; true when it is a real folder, owned by this
    // user, that no one else can enter.
    static bool prepareFolder(const QString& folder);

    // Gives the files (absolute paths; none: "show yourself") to the running instance; true when
    // it took them.
    bool handOff(const QStringList& files);
    // Becomes the running instance.
    bool listen();

signals:
    // A later launch asked for these files.
    void filesReceived(const QStringList& files);

private:
    void acceptConnections();
    void readRequest(QLocalSocket* socket);

    QString m_socketPath;
    std::unique_ptr<QLocalServer> m_server;
};
