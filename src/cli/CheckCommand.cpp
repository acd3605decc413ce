#include "CheckCommand.h"

#include "CliOutput.h"
#include "Document.h"

#include <QCommandLineParser>

namespace {

QString summary(const QString& path, const Document& document)
{
    const World& world = *document.world();
    const QString address =
        world.telnetString().isEmpty() ? QStringLiteral("no address") : world.telnetString();
    return QStringLiteral("%1: world \"%2\" at %3, document version %4, %5 trigger(s), %6 macro(s)")
        .arg(path, world.name(), address)
        .arg(document.version())
        .arg(world.triggerMan().objects.size())
        .arg(world.macroMan().objects.size());
}

} // namespace

int CheckCommand::run(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Reads a world document and reports on it."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The world document."));
    const QCommandLineOption writeOption(QStringLiteral("write"),
                                         QStringLiteral("Save the document again to <out>."),
                                         QStringLiteral("out"));
    parser.addOption(writeOption);
    if (!parser.parse(arguments))
        return CliOutput::fail(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        CliOutput::print(parser.helpText());
        return 0;
    }
    if (parser.positionalArguments().size() != 1)
        return CliOutput::fail(QStringLiteral("check needs exactly one file"));

    const QString path = parser.positionalArguments().constFirst();
    Document document;
    if (const Result<void> read = document.readFromFile(path); !read)
        return CliOutput::fail(
            QStringLiteral("cannot open %1: %2").arg(path, read.error().message));
    CliOutput::print(summary(path, document));

    if (parser.isSet(writeOption)) {
        const QString out = parser.value(writeOption);
        if (const Result<void> written = document.writeToFile(out); !written)
            return CliOutput::fail(
                QStringLiteral("cannot write %1: %2").arg(out, written.error().message));
    }
    return 0;
}
