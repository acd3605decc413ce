#pragma once

// How intense (bold) server text is shown; kept and saved with a world. Files write it as
// "auto", "bold" or "color" (older files as its number).
enum class IntensityType { automatic = 0, bold = 1, color = 2 };
