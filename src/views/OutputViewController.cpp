#include "views/OutputViewController.h"

#include "views/OutputView.h"

#include <QVBoxLayout>
#include <QWebEnginePage>

OutputViewController::OutputViewController(QWidget* parent)
    : QWidget(parent)
    , m_outputView(new OutputView(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_outputView);
    setFocusProxy(m_outputView);
    m_outputView->setAccessibleName(tr("Output"));
    connect(m_outputView, &OutputView::clearRequested, this, &OutputViewController::clearRequested);
}

OutputViewController::~OutputViewController() = default;

void OutputViewController::setBackgroundColor(const QColor& color)
{
    m_outputView->page()->setBackgroundColor(color);
}

void OutputViewController::runScript(const QString& script)
{
    m_outputView->runScript(script);
}

void OutputViewController::appendFragment(const QString&) {}

void OutputViewController::dumpDocument(const QString& expression)
{
    m_outputView->dumpDocument(expression);
}
