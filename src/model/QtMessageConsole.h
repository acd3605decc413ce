#pragma once

// Qt's own messages and the components' log go to standard error by Qt's default handler, which
// writes there and waits; a standard error that nobody reads would then stall whichever thread
// logs, the window's or a session's. This sends them through the console writer instead, which
// never waits.
class QtMessageConsole {
public:
    // Installs the handler for the rest of the process; a fatal message is still written at once,
    // since the process ends right after it.
    static void install();
};
