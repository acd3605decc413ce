#include "cli/CheckCommand.h"

#include "cli/CliOutput.h"
#include "cli/CommandArguments.h"
#include "cli/PreferencesCheck.h"
#include "model/AppPreferences.h"
#include "model/Diagnostics.h"
#include "model/WholeFile.h"
#include "worldDocument/Document.h"

#include <QCommandLineParser>

#include <optional>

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

int checkWorldDocument(const QString& path, const XmlSelection& file,
                       const std::optional<QString>& out)
{
    Document document;
    if (const Result<void> read = document.parseXML(file); !read)
        return CliOutput::fail(
            QStringLiteral("cannot open %1: %2").arg(path, read.error().message));
    // The application would open it as an empty world; saving that would replace what is left of
    // the file, so there is no summary to give and nothing is written.
    if (const std::optional<QString>& reason = document.notWorldDocumentReason())
        return CliOutput::fail(QStringLiteral("%1: not a world document: %2").arg(path, *reason));
    CliOutput::print(summary(path, document));

    if (out) {
        if (const Result<void> written = document.writeToFile(*out); !written)
            return CliOutput::fail(
                QStringLiteral("cannot write %1: %2").arg(*out, written.error().message));
    }
    return 0;
}

} // namespace

int CheckCommand::run(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Reads a world document or a preferences file and reports on it."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("The world document or preferences file."));
    const QCommandLineOption writeOption(QStringLiteral("write"),
                                         QStringLiteral("Save the file again to <out>."),
                                         QStringLiteral("out"));
    parser.addOption(writeOption);
    if (const std::optional<int> stop = CommandArguments::parseWithOneFile(
            parser, arguments, QStringLiteral("check needs exactly one file")))
        return *stop;

    // The readers' notes are what a check is for, so each one is listed, repeats too; the file is
    // the user's own, not a flood from a server.
    Diagnostics::setHandler([](const QString& line) { CliOutput::print(line); });

    const QString path = parser.positionalArguments().constFirst();
    const Result<QByteArray> bytes = WholeFile::read(path);
    if (!bytes)
        return CliOutput::fail(
            QStringLiteral("cannot open %1: %2").arg(path, bytes.error().message));

    const std::optional<QString> out =
        parser.isSet(writeOption) ? std::optional(parser.value(writeOption)) : std::nullopt;
    // The root tells the two kinds apart; anything that is not preferences is read as a world
    // document, which has its own rules for files it does not understand.
    const XmlSelection contents = XmlSelection::fromBytes(*bytes);
    if (const XmlSelection preferences = contents.selectOne(AppPreferences::xmlElementName());
        !preferences.isEmpty())
        return PreferencesCheck::run(path, preferences, out);
    return checkWorldDocument(path, contents, out);
}
