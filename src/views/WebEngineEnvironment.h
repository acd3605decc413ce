#pragma once

// What QtWebEngine needs settled before the application object exists.
class WebEngineEnvironment {
public:
    // Read once by QtWebEngine as it starts: without it, a page reaches a screen reader on Linux as
    // an empty document.
    static constexpr const char* accessibilityVariable = "QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY";

    // Shares OpenGL contexts between the views, as WebEngine asks. Lets the output reach a screen
    // reader, unless the user's environment says otherwise. As root, Chromium cannot start its
    // sandbox and would not start at all: the sandbox is switched off, with one line on standard
    // error that says so.
    static void prepare();
};
