#pragma once

#include <QStringList>

// `quorlan-cli check FILE [--write OUT]`: opens a world document or a preferences file, lets the
// readers print their notes, summarises what was read and, with --write, saves it again in the
// current format.
class CheckCommand {
public:
    static int run(const QStringList& arguments);
};
