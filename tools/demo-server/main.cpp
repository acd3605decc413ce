/*
 * Starts the demo server on the loopback address at the port given by --port, 4000 by default, and
 * runs the Qt event loop until the process ends. A non-numeric or too-large port exits with status
 * 2, and a failed listen exits with 1.
 */
#include "DemoServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorlan-demo-server"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The Quorlan demo world on 127.0.0.1."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("Port to listen on (default 4000)."),
                                        QStringLiteral("N"), QStringLiteral("4000"));
    parser.addOption(portOption);
    parser.process(application);

    QTextStream err(stderr);
    bool ok = false;
    // toUInt rejects negatives and non-numbers, while 0 passes and lets the system choose; the
    // port printed below is the one actually bound.
    const uint port = parser.value(portOption).toUInt(&ok);
    if (!ok || port > 65535) {
        err << "quorlan-demo-server: --port wants a number from 0 to 65535\n";
        return 2;
    }

    DemoServer server;
    // The cast cannot truncate, because port was checked above to be at most 65535.
    if (!server.listen(static_cast<quint16>(port))) {
        err << "quorlan-demo-server: cannot listen on 127.0.0.1:" << port << ": "
            << server.errorString() << '\n';
        return 1;
    }
    // Qt::endl flushes, so the listening line appears at once even when stdout is a pipe.
    QTextStream(stdout) << "quorlan-demo-server: listening on 127.0.0.1:" << server.port()
                        << Qt::endl;
    return QCoreApplication::exec();
}
