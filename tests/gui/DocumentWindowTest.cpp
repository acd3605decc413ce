/*
 * Opens world files through AppDelegate against a ScriptedServer and checks document windows. It
 * covers a file that is not a world document, a duplicated copy, and stored frames being fitted to
 * the screen. Closing a modified window asks a save question, so answerSaveQuestion is armed
 * before each closeForGood and clicks the chosen button once the box appears. Files are written
 * into a temporary folder that lives as long as the test.
 */
#include "MenuItems.h"
#include "ScriptedServer.h"
#include "app/AppDelegate.h"
#include "app/DesktopDocument.h"
#include "views/WindowController.h"
#include "worldDocument/Document.h"
#include "worldDocument/DocumentController.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Answers the next Save / Don't Save / Cancel question with `button` once it shows.
void answerSaveQuestion(QMessageBox::StandardButton button, bool* asked)
{
    // Polls through the event loop: each turn either finds a visible box named saveChanges and
    // clicks it, or schedules itself again. It must be armed before the close that opens the modal
    // box, and it keeps rescheduling until some box appears.
    QTimer::singleShot(0, [button, asked] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(widget);
            if (box && box->objectName() == u"saveChanges" && box->isVisible()) {
                *asked = true;
                box->button(button)->click();
                return;
            }
        }
        answerSaveQuestion(button, asked);
    });
}

class DocumentWindowTest : public testing::Test {
protected:
    QString writeWorld(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QByteArray castle() const
    {
        // The world's URL points at the local scripted server on its port.
        return u"<DOCUMENT TYPE=\"Quorlan World\" VERSION=\"2\"><WORLD "
               u"URL=\"telnet://127.0.0.1:%1\" NAME=\"Castle\"/></DOCUMENT>"_s.arg(server.port())
                   .toUtf8();
    }

    ScriptedServer server;
    QTemporaryDir folder;
};

TEST_F(DocumentWindowTest, AFileThatIsNotAWorldDocumentSaysSoAndShowsAsModified)
{
    AppDelegate delegate;
    // The bytes are not a world document, yet openFile still succeeds and opens a window.
    ASSERT_TRUE(delegate.openFile(writeWorld(u"Notes.world"_s, "plain notes <<")));
    WindowController& window = delegate.documents().front()->window();

    // Shown as modified, so closing it asks before discarding.
    EXPECT_TRUE(window.isWindowModified());
    auto* notice = window.findChild<QLabel*>(u"documentNotice"_s);
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->text().contains(u"not a world document"_s));
    EXPECT_TRUE(fileMenuAction(window, u"Save"_s)->isEnabled());
    EXPECT_TRUE(fileMenuAction(window, u"Revert to Saved"_s)->isEnabled());

    bool asked = false;
    answerSaveQuestion(QMessageBox::Discard, &asked);
    window.closeForGood();
    EXPECT_TRUE(asked);
}

TEST_F(DocumentWindowTest, ClosingAnUnsavedCopyAsksAndCancelKeepsItOpen)
{
    AppDelegate delegate;
    ASSERT_TRUE(delegate.openFile(writeWorld(u"Castle.world"_s, castle())));
    WindowController& original = delegate.documents().front()->window();
    EXPECT_FALSE(original.isWindowModified());
    EXPECT_FALSE(fileMenuAction(original, u"Revert to Saved"_s)->isEnabled());
    EXPECT_TRUE(fileMenuAction(original, u"Open Recent"_s)->isEnabled());

    fileMenuAction(original, u"Duplicate"_s)->trigger();
    ASSERT_EQ(delegate.documents().size(), 2u);
    WindowController& copy = delegate.documents().back()->window();
    // The copy's title adds " copy", and the [*] placeholder shows the window as unsaved.
    EXPECT_EQ(copy.windowTitle(), u"Castle copy[*]"_s);
    EXPECT_TRUE(copy.isWindowModified());

    bool asked = false;
    answerSaveQuestion(QMessageBox::Cancel, &asked);
    // Cancel leaves the copy open and visible.
    copy.closeForGood();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(copy.isVisible());

    asked = false;
    answerSaveQuestion(QMessageBox::Discard, &asked);
    copy.closeForGood();
    EXPECT_TRUE(asked);
    // The document is removed from the list later, so the test waits for the count to drop to one.
    EXPECT_TRUE(QTest::qWaitFor([&] { return delegate.documents().size() == 1; }));
    original.closeForGood();
}

// A frame from a world file, or kept from a run on a larger screen, is fitted to this one: a
// window of 40000 by 40000 pixels would take gigabytes to draw.
TEST_F(DocumentWindowTest, AStoredFrameNeverOutgrowsTheScreen)
{
    struct Case {
        const char* what;
        int version;
        const char* geometry;
        // A frame kept from an earlier run.
        QRect kept;
    };
    for (const Case& c : {
             Case{"version 1, huge", 1, R"(POSITION="0,0" WINDOWSIZE="40000,40000")", {}},
             Case{"version 1, off the screen",
                  1,
                  R"(POSITION="-5000,90000" WINDOWSIZE="800,500")",
                  {}},
             Case{"version 1, no size", 1, R"(POSITION="10,10" WINDOWSIZE="0,0")", {}},
             Case{"version 2, a huge frame kept", 2, "", {100, 100, 40000, 40000}},
         }) {
        SCOPED_TRACE(c.what);
        const QString path = writeWorld(
            u"Castle.world"_s,
            u"<DOCUMENT TYPE=\"Quorlan World\" VERSION=\"%1\"><WORLD "
            u"URL=\"telnet://127.0.0.1:%2\" NAME=\"Castle\" %3/></DOCUMENT>"_s.arg(c.version)
                .arg(server.port())
                .arg(QString::fromUtf8(c.geometry))
                .toUtf8());
        // A frame kept from an earlier run is stored in QSettings under the file's path. Removing
        // it before and after each case keeps the cases independent.
        const QString keptName = u"windowFrames/"_s + path;
        QSettings().remove(keptName);
        if (!c.kept.isNull()) {
            QWidget larger;
            // Saving the geometry of a widget set to the huge rectangle produces the kept frame.
            larger.setGeometry(c.kept);
            QSettings().setValue(keptName, larger.saveGeometry());
        }

        AppDelegate delegate;
        ASSERT_TRUE(delegate.openFile(path));
        WindowController& window = delegate.documents().front()->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QRect screen = window.screen()->availableGeometry();
        // Whatever the source of the frame, the window must lie inside the screen's available
        // area.
        EXPECT_TRUE(screen.contains(window.frameGeometry()))
            << window.frameGeometry().x() << "," << window.frameGeometry().y() << " "
            << window.frameGeometry().width() << "x" << window.frameGeometry().height();
        // Fitting the window to the screen must not shrink it below its minimum size hint.
        EXPECT_GE(window.width(), window.minimumSizeHint().width());
        window.closeForGood();
        QSettings().remove(keptName);
    }
}

} // namespace
