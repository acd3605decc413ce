#pragma once

// How far a match extends: the pattern itself, the whole line, or on to the end of the word.
enum class TrigMatching { exact = 0, wholeLine = 1, wholeWord = 2 };
