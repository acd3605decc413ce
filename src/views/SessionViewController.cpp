/*
 * Builds the session view from its form and adds the connecting and disconnected panes to the
 * lower stack. It routes the input's scroll requests to the output and lets Escape in the output
 * return to typing. showPane and shownPane translate between Pane values and stack indices, and
 * showPane moves the keyboard to the pane that appears.
 */
#include "views/SessionViewController.h"

#include "ui_SessionViewController.h"
#include "views/ConnectionStatusViewController.h"
#include "views/InputViewController.h"
#include "views/OutputViewController.h"

#include <QApplication>
#include <QShortcut>

SessionViewController::SessionViewController(QWidget* parent)
    : QWidget(parent)
    , m_ui(std::make_unique<Ui::SessionViewController>())
{
    m_ui->setupUi(this);
    m_connecting = new ConnectionStatusViewController(
        ConnectionStatusViewController::Kind::connecting, m_ui->lowerPane);
    m_disconnected = new ConnectionStatusViewController(
        ConnectionStatusViewController::Kind::disconnected, m_ui->lowerPane);
    // Added in this order to sit at the indices of Pane::connecting and Pane::disconnected, since
    // showPane and shownPane cast Pane values straight to stack indices.
    m_ui->lowerPane->addWidget(m_connecting);
    m_ui->lowerPane->addWidget(m_disconnected);
    // On resize the output takes the extra height, while the lower pane keeps its own.
    m_ui->splitView->setStretchFactor(0, 1);
    m_ui->splitView->setStretchFactor(1, 0);
    m_ui->lowerPane->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_ui->inputPane->setOutputArea(m_ui->outputPane);
    connect(m_ui->inputPane, &InputViewController::scrollOutputRequested, m_ui->outputPane,
            &OutputViewController::scroll);
    // Escape in the output goes back to typing.
    auto* backToInput = new QShortcut(QKeySequence(Qt::Key_Escape), m_ui->outputPane);
    // Fires only while focus is inside the output pane.
    backToInput->setContext(Qt::WidgetWithChildrenShortcut);
    connect(backToInput, &QShortcut::activated, this, [this] {
        // Only when the input page is shown, so Escape never sends focus to a hidden widget.
        if (shownPane() == Pane::input)
            m_ui->inputPane->setFocus();
    });
}

SessionViewController::~SessionViewController() = default;

void SessionViewController::showPane(Pane pane)
{
    // The keyboard follows the lower pane when it was there, and stays in the output otherwise.
    const bool keyboardBelow = m_ui->lowerPane->isAncestorOf(QApplication::focusWidget());
    // The focus was read before this switch, because hiding the old page can move it elsewhere.
    m_ui->lowerPane->setCurrentIndex(static_cast<int>(pane));
    if (pane == Pane::input)
        m_ui->inputPane->setFocus();
    else if (keyboardBelow)
        (pane == Pane::connecting ? m_connecting : m_disconnected)->focusFirstButton();
}

SessionViewController::Pane SessionViewController::shownPane() const
{
    return static_cast<Pane>(m_ui->lowerPane->currentIndex());
}

OutputViewController& SessionViewController::outputViewController()
{
    return *m_ui->outputPane;
}

InputViewController& SessionViewController::inputViewController()
{
    return *m_ui->inputPane;
}

QSplitter& SessionViewController::splitView()
{
    return *m_ui->splitView;
}
