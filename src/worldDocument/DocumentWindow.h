#pragma once

// The window of one open world, as the document controller sees it. The desktop shows a session
// window; tests put a recorder in its place, so the controller's decisions run without a display.
// What the window shows it reads from the open world itself.
class DocumentWindow {
public:
    virtual ~DocumentWindow() = default;

    virtual void showWindowAndConnect() = 0;
    virtual void bringToFront() = 0;
    // Called once the window has closed; the window may still be inside its own close handling.
    virtual void dispose() { delete this; }
};
