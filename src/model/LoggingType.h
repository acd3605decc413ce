#pragma once

// How a session log file is opened: appended to, or emptied first.
enum class LoggingType { append = 0, overwrite = 1 };
