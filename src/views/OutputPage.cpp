/*
 * Decides which navigations the output page may make: only the document load that OutputView marks
 * is let through, and a clicked link is handed to the desktop or dropped.
 */
#include "views/OutputPage.h"

#include "model/ConsoleWriter.h"

#include <QDesktopServices>
#include <QUrl>

OutputPage::OutputPage(QObject* parent)
    : QWebEnginePage(parent)
{}

bool OutputPage::opensExternally(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https" || scheme == u"mailto";
}

bool OutputPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // OutputView clears the flag when loading finishes, so this passes only the main-frame load
    // that setHtml starts.
    if (m_loadingDocument && isMainFrame && type != NavigationTypeLinkClicked)
        return true;
    if (type == NavigationTypeLinkClicked) {
        if (opensExternally(url))
            QDesktopServices::openUrl(url);
        emit navigationRefused(url);
        return false;
    }
    ConsoleWriter::standardOutput()->write(QByteArrayLiteral("not a user click\n"));
    emit navigationRefused(url);
    return false;
}
