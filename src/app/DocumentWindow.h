#pragma once

#include "views/DocumentWindowState.h"

// The window of one open world document, as the document controller sees it. The desktop shows
// a session window; tests put a recorder in its place, so the controller's decisions run without
// a display.
class DocumentWindow {
public:
    virtual ~DocumentWindow() = default;

    virtual void showWindowAndConnect() = 0;
    virtual void bringToFront() = 0;
    virtual void showState(const DocumentWindowState& state) = 0;
    // The document read its file again: its world is a new object.
    virtual void worldReplaced() = 0;
    // Called once the window has closed; the window may still be inside its own close handling.
    virtual void dispose() { delete this; }
};
