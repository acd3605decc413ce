#pragma once

// The audio effect of a match: none, a named sound, speaking the matched text, or speaking a
// text of the trigger's own.
enum class TrigAudioType { silent = 0, sound = 1, speakEvent = 2, sayText = 3 };
