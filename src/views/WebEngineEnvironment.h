#pragma once

// What QtWebEngine needs settled before the application object exists.
class WebEngineEnvironment {
public:
    // Shares OpenGL contexts between the views, as WebEngine asks. As root, Chromium cannot start
    // its sandbox and would not start at all: the sandbox is switched off, with one line on
    // standard error that says so.
    static void prepare();
};
