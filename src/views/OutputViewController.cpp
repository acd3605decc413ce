#include "views/OutputViewController.h"

#include "views/OutputView.h"

#include <QVBoxLayout>
#include <QWebEnginePage>

namespace {

// One script runs while the next is already on its way, so the renderer never waits for us; more
// would only make each batch smaller.
constexpr int scriptsInFlightAtMost = 2;

} // namespace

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
    connect(m_outputView, &OutputView::documentReady, this, &OutputViewController::sendWhenReady);
    connect(m_outputView, &OutputView::scriptFinished, this, &OutputViewController::sendWhenReady);
}

OutputViewController::~OutputViewController() = default;

void OutputViewController::setBackgroundColor(const QColor& color)
{
    m_outputView->page()->setBackgroundColor(color);
}

void OutputViewController::addLine(QStringView html, std::int64_t appendID,
                                   OutputScripts::LineEnd lineEnd)
{
    m_gathered.addLine(html, appendID, lineEnd);
    sendWhenReady();
}

void OutputViewController::addContinuationLine(QStringView html, std::int64_t appendID,
                                               OutputScripts::LineEnd lineEnd)
{
    m_gathered.addLine(html, appendID, lineEnd, OutputScripts::LineStart::continuation);
    sendWhenReady();
}

void OutputViewController::continueLine(QStringView html, std::int64_t appendID)
{
    m_gathered.continueLine(html, appendID);
    sendWhenReady();
}

void OutputViewController::clearDocument()
{
    m_gathered.clear();
    sendWhenReady();
}

void OutputViewController::runScript(const QString& script)
{
    m_gathered.addScript(script);
    sendWhenReady();
}

void OutputViewController::scroll(OutputScripts::Scroll scroll)
{
    runScript(OutputScripts::scroll(scroll));
}

void OutputViewController::appendFragment(const QString&) {}

void OutputViewController::dumpDocument(const QString& expression)
{
    // The dump shows every chunk given before it, busy renderer or not.
    sendGathered();
    m_outputView->dumpDocument(expression);
}

void OutputViewController::evaluate(const QString& expression,
                                    std::function<void(const QVariant&)> done)
{
    sendGathered();
    m_outputView->evaluate(expression, std::move(done));
}

void OutputViewController::sendWhenReady()
{
    if (m_outputView->documentLoaded() && m_outputView->scriptsInFlight() < scriptsInFlightAtMost)
        sendGathered();
}

void OutputViewController::sendGathered()
{
    if (!m_gathered.isEmpty())
        m_outputView->runScript(m_gathered.takeScript());
}
