#pragma once

// How a trigger's pattern is taken: as plain text (meant for the start of the line, or for
// anywhere in it) or as a regular expression.
enum class TrigSpecifier { startsWith = 0, lineContains = 1, useRegex = 2 };
