#pragma once

#include <QString>

// The questions and messages of the document controller. The desktop asks with dialogs; tests
// answer from a script.
class DocumentPrompts {
public:
    enum class SaveChoice { save, discard, cancel };

    virtual ~DocumentPrompts() = default;

    // Where to save; empty when the user cancelled. `suggestedPath` names the folder and file.
    virtual QString savePath(const QString& suggestedPath) = 0;
    // Before a document with unsaved changes closes.
    virtual SaveChoice askToSaveChanges(const QString& displayName) = 0;
    virtual bool confirmRevert(const QString& displayName) = 0;
    virtual void showOpenError(const QString& path, const QString& reason) = 0;
    virtual void showSaveError(const QString& displayName, const QString& reason) = 0;
};
