/*
 * Routes every Qt message, formatted by Qt's message pattern, to the console writer.
 */
#include "model/QtMessageConsole.h"

#include "model/ConsoleWriter.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <unistd.h>

namespace {

void writeMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit();
    line.append('\n');
    // Qt aborts once the handler returns from a fatal message, so it is written straight to
    // standard error and the result ignored.
    if (type == QtFatalMsg) {
        [[maybe_unused]] const ssize_t written =
            ::write(STDERR_FILENO, line.constData(), static_cast<size_t>(line.size()));
        return;
    }
    ConsoleWriter::standardError()->write(std::move(line));
}

} // namespace

void QtMessageConsole::install()
{
    qInstallMessageHandler(writeMessage);
}
