#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

class QLocalServer;
class QLocalSocket;

// One running application per user: a later launch hands its files to the running one over a
// local socket and leaves. The socket lives in a folder that only the user can enter, and the
// running instance also checks that each peer is the same user, so no one else can make it open
// files. Whether an instance runs is told by a lock it holds on a file beside the socket for as
// long as it lives, never by how fast it answers: the system lets go of the lock when the process
// ends, crashed or not, so only a socket whose instance is gone is ever taken over.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // How long a launch waits for a running instance to take its files.
    static constexpr std::chrono::milliseconds defaultPatience{20000};

    enum class Start {
        // This launch is the running instance (or, without a safe socket folder, runs alone).
        runHere,
        // The running instance took the files; this launch is done.
        handedOff,
        // An instance runs but did not take the files in time; it keeps its socket.
        busy,
    };

    // `socketPath` is a full path; see defaultSocketPath().
    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);
    ~SingleInstance() override;

    // In the user's runtime folder ($XDG_RUNTIME_DIR), else in a folder of the user's own under
    // the temporary folder; empty when that folder is not safely the user's.
    static QString defaultSocketPath();
    // Makes `folder` (mode 0700) if it is missing; true when it is a real folder, owned by this
    // user, that no one else can enter.
    static bool prepareFolder(const QString& folder);
    // The file whose lock the running instance holds.
    static QString lockPathFor(const QString& socketPath);

    void setPatience(std::chrono::milliseconds patience) { m_patience = patience; }

    // Becomes the running instance when none runs, else gives it the files (absolute paths; none:
    // "show yourself"), waiting up to the patience for it to take them.
    Start start(const QStringList& files);
    // Gives the files to the running instance; true when it took them within the patience.
    bool handOff(const QStringList& files);
    // Becomes the running instance: false while another one holds the lock.
    bool listen();

signals:
    // A later launch asked for these files.
    void filesReceived(const QStringList& files);

private:
    enum class Lock { taken, heldByAnother, unavailable };
    bool handOffBefore(const QStringList& files, const QDeadlineTimer& deadline);
    Lock takeLock();
    void acceptConnections();
    void readRequest(QLocalSocket* socket);

    QString m_socketPath;
    std::chrono::milliseconds m_patience = defaultPatience;
    // The open lock file while this is the running instance; -1 otherwise.
    int m_lockFile = -1;
    std::unique_ptr<QLocalServer> m_server;
};
