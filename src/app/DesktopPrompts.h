#pragma once

#include "worldDocument/DocumentPrompts.h"

#include <QCoreApplication>

// The document controller's questions as dialogs over the active window.
class DesktopPrompts : public DocumentPrompts {
    Q_DECLARE_TR_FUNCTIONS(DesktopPrompts)

public:
    QString savePath(const QString& suggestedPath) override;
    SaveChoice askToSaveChanges(const QString& displayName) override;
    bool confirmRevert(const QString& displayName) override;
    // Not modal: the other files of a launch still open behind it.
    void showOpenError(const QString& path, const QString& reason) override;
    void showSaveError(const QString& displayName, const QString& reason) override;
};
