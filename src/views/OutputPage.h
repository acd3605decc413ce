#pragma once

#include <QWebEnginePage>

// The output document's page: it never leaves the document. A link the user clicks opens in the
// desktop's own application when it is an http, https or mailto link, and nothing opens
// otherwise; every other navigation is refused.
class OutputPage : public QWebEnginePage {
    Q_OBJECT

public:
    explicit OutputPage(QObject* parent = nullptr);

    // The document itself is being loaded: that one navigation is ours.
    void setLoadingDocument(bool loading) { m_loadingDocument = loading; }

    static bool opensExternally(const QUrl& url);

signals:
    // The document stayed: a navigation away from it was refused (a clicked link opened
    // elsewhere, if at all).
    void navigationRefused(const QUrl& url);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;

private:
    bool m_loadingDocument = false;
};
