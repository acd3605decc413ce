#pragma once

// Whether a trigger looks at the commands the user types or at the lines the server sends.
enum class TrigType { input = 0, output = 1 };
