#pragma once

// What a match does to the text it covers: hide it, leave it as it is, or restyle it.
enum class TrigAppearance { gag = 0, dontUseStyle = 1, changeAppearance = 2 };
