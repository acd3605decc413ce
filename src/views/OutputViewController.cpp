/*
 * Feeds the session's output into the web view, with the renderer setting the pace. Each sink call
 * adds to one gathered batch. sendWhenReady hands the whole batch over as a single script once the
 * document has loaded and fewer than two scripts are running. The view's documentReady and
 * scriptFinished signals retry that send. When the view reports documentLost, a fresh document is
 * built from the kept style sheet, a restart notice and whatever was still gathered, and line
 * counters say how much scrollback that notice reports lost.
 */
#include "views/OutputViewController.h"

#include "views/OutputAnnouncer.h"
#include "views/OutputView.h"

#include <QAccessible>
#include <QVBoxLayout>
#include <QWebEnginePage>

#include <algorithm>
#include <utility>

namespace {

// One script runs while the next is already on its way, so the renderer never waits for us; more
// would only make each batch smaller.
constexpr int scriptsInFlightAtMost = 2;

} // namespace

OutputViewController::OutputViewController(QWidget* parent)
    : QWidget(parent)
    , m_outputView(new OutputView(this))
    , m_announcer(new OutputAnnouncer(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_outputView);
    // Focusing this controller focuses the view, so callers need not know the view is inside.
    setFocusProxy(m_outputView);
    m_outputView->setAccessibleName(tr("Output"));
    connect(m_outputView, &OutputView::clearRequested, this, &OutputViewController::clearRequested);
    // A loaded document and a finished script can each free a slot, so both retry sending whatever
    // was gathered meanwhile.
    connect(m_outputView, &OutputView::documentReady, this, &OutputViewController::sendWhenReady);
    connect(m_outputView, &OutputView::scriptFinished, this, &OutputViewController::sendWhenReady);
    connect(m_outputView, &OutputView::documentLost, this, &OutputViewController::startNewDocument);
}

OutputViewController::~OutputViewController() = default;

bool OutputViewController::announcesText() const
{
    // Asks Qt whether assistive technology is listening now, so the answer can change while the
    // window is open.
    return QAccessible::isActive();
}

void OutputViewController::announceText(const QString& plainText)
{
    m_announcer->announce(plainText);
}

void OutputViewController::setScrollbackLines(int lines)
{
    m_gathered.setScrollbackLines(lines);
}

void OutputViewController::setBackgroundColor(const QColor& color)
{
    m_outputView->page()->setBackgroundColor(color);
}

void OutputViewController::addLine(QStringView html, std::int64_t appendID,
                                   OutputScripts::LineEnd lineEnd)
{
    m_gathered.addLine(html, appendID, lineEnd);
    // Only new and continued lines update the open line; a line added as a continuation leaves it
    // as it was.
    m_latestLine = appendID;
    // Counted toward the scrollback the renderer will hold; continued lines and continuation lines
    // are not counted.
    ++m_linesGathered;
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
    m_latestLine = appendID;
    sendWhenReady();
}

void OutputViewController::clearDocument()
{
    // Pending edits are dropped rather than sent, and the flag makes the next send count lines
    // from zero instead of adding to m_linesSent.
    m_gathered.clear();
    m_linesGathered = 0;
    m_gatheredClears = true;
    sendWhenReady();
}

void OutputViewController::setStyleSheet(const QString& script)
{
    // Kept so that a document made anew after its renderer ends is styled before anything else
    // runs in it.
    m_styleSheet = script;
    runScript(script);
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
    // Skips the readiness check so the expression sees every edit given before it.
    sendGathered();
    m_outputView->evaluate(expression, std::move(done));
}

void OutputViewController::sendWhenReady()
{
    // Otherwise the edits wait in the batch until documentReady or scriptFinished calls here
    // again.
    if (m_outputView->documentLoaded() && m_outputView->scriptsInFlight() < scriptsInFlightAtMost)
        sendGathered();
}

void OutputViewController::sendGathered()
{
    if (m_gathered.isEmpty())
        return;
    // Example: with 100 lines of scrollback, 95 sent and 10 gathered, 105 is capped to 100; had
    // the batch held a clear, 3 gathered lines would give 3.
    m_linesSent = std::min((m_gatheredClears ? 0 : m_linesSent) + m_linesGathered,
                           m_gathered.scrollbackLines());
    m_linesGathered = 0;
    m_gatheredClears = false;
    m_outputView->runScript(m_gathered.takeScript());
}

// What the old document held is gone; what was still gathered was never sent, and follows the
// style sheet and the notice into the new one.
void OutputViewController::startNewDocument()
{
    // The lines went with the old renderer; the count restarts at zero, and its old value goes
    // into the notice.
    const int linesLost = std::exchange(m_linesSent, 0);
    // Taken out so it can run after the style sheet and notice, not before them.
    const QString gathered = m_gathered.isEmpty() ? QString() : m_gathered.takeScript();
    if (!m_styleSheet.isEmpty())
        m_gathered.addScript(m_styleSheet);
    // The open line's start was lost: its rest must not look for it.
    if (m_latestLine)
        m_gathered.addScript(OutputScripts::remakeLineWhenContinued(*m_latestLine));
    // Like the session's own messages, a whole line of its own.
    m_gathered.addLine(restartNotice(linesLost) + QStringLiteral("<br>"), -1,
                       OutputScripts::LineEnd::closed);
    if (!gathered.isEmpty())
        m_gathered.addScript(gathered);
    // The new document starts empty, so the next send counts from zero. If the taken batch held a
    // clear, that clear also wipes the notice, so the count stays; otherwise the notice adds one
    // line.
    m_linesGathered = std::exchange(m_gatheredClears, true) ? m_linesGathered : m_linesGathered + 1;
    sendWhenReady();
}

QString OutputViewController::restartNotice(int linesLost)
{
    // The singular form is used only for exactly one line; zero takes the plural.
    return linesLost == 1 ? QStringLiteral("[QUORLAN] the output view restarted; 1 line of "
                                           "scrollback was lost")
                          : QStringLiteral("[QUORLAN] the output view restarted; %1 lines of "
                                           "scrollback were lost")
                                .arg(linesLost);
}
