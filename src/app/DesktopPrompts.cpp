/*
 * Puts the document controller's questions to the user as Qt dialogs over the active window. The
 * save path, save-or-discard and revert questions block until answered and return the choice. Open
 * and save failures are printed to standard error and then shown in a message box that returns at
 * once.
 */
#include "app/DesktopPrompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include <cstdio>

namespace {

void openNonModal(QMessageBox::Icon icon, const QString& objectName, const QString& text,
                  const QString& detail)
{
    // Without a parent and with WA_DeleteOnClose, the box deletes itself once dismissed; open()
    // returns at once, unlike exec().
    auto* box =
        new QMessageBox(icon, QApplication::applicationDisplayName(), text, QMessageBox::Ok);
    box->setInformativeText(detail);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(objectName);
    box->open();
}

} // namespace

// An empty string means the dialog was cancelled, which the controller's saveAs takes as no save.
QString DesktopPrompts::savePath(const QString& suggestedPath)
{
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), tr("Save World"),
                                        suggestedPath, tr("Worlds (*.world)"));
}

DocumentPrompts::SaveChoice DesktopPrompts::askToSaveChanges(const QString& displayName)
{
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(),
                    tr("Do you want to save the changes made to “%1”?").arg(displayName),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("saveChanges"));
    box.setInformativeText(tr("Your changes will be lost if you don’t save them."));
    box.setDefaultButton(QMessageBox::Save);
    // Any other result, such as the box being closed, falls to cancel.
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveChoice::save;
    case QMessageBox::Discard:
        return SaveChoice::discard;
    default:
        return SaveChoice::cancel;
    }
}

bool DesktopPrompts::confirmRevert(const QString& displayName)
{
    // Cancel is the default button, so pressing Enter keeps the changes.
    return QMessageBox::question(
               QApplication::activeWindow(), QApplication::applicationDisplayName(),
               tr("Revert “%1” to the saved file? The changes since will be lost.")
                   .arg(displayName),
               QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Yes;
}

void DesktopPrompts::showOpenError(const QString& path, const QString& reason)
{
    // Printed first, so the failure reaches standard error even when no window can show it.
    std::fprintf(stderr, "quorlan: %s: %s\n", qUtf8Printable(path), qUtf8Printable(reason));
    openNonModal(QMessageBox::Warning, QStringLiteral("openFailure"),
                 tr("The world document “%1” could not be opened.").arg(QFileInfo(path).fileName()),
                 reason);
}

void DesktopPrompts::showSaveError(const QString& displayName, const QString& reason)
{
    std::fprintf(stderr, "quorlan: %s not saved: %s\n", qUtf8Printable(displayName),
                 qUtf8Printable(reason));
    openNonModal(QMessageBox::Critical, QStringLiteral("saveFailure"),
                 tr("The world document “%1” could not be saved.").arg(displayName), reason);
}
