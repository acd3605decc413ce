/*
 * Drives the world settings sheet of a session window through its real widgets and checks what
 * reaches the document. The fixture builds an unconnected world named Castle with one trigger.
 * open() shows its window and records that world's pointer as original, and openSheet() reaches
 * the sheet only through the World menu item. Controls are found by object name with control(),
 * which throws rather than handing back null, so a renamed widget fails loudly. Comparing
 * document->world() with original by pointer shows whether Apply replaced the world or Cancel left
 * it. Preview checks run script in the output view and poll its asynchronous answers.
 */
#include "AccessibleNames.h"
#include "ActiveWindow.h"
#include "MenuItems.h"
#include "Mnemonics.h"
#include "app/DesktopDocument.h"
#include "model/Trigger.h"
#include "model/World.h"
#include "state/LogFileSettings.h"
#include "state/UndoManager.h"
#include "views/InputTextView.h"
#include "views/InputViewController.h"
#include "views/OutputViewController.h"
#include "views/SessionViewController.h"
#include "views/WindowController.h"
#include "views/worldSettings/AppearanceSettingsController.h"
#include "views/worldSettings/LogFileChooser.h"
#include "views/worldSettings/OutputSettingsController.h"
#include "views/worldSettings/WorldSettingsController.h"
#include "worldDocument/Document.h"
#include "worldDocument/DocumentFile.h"
#include "worldDocument/OpenWorld.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Upper bound in milliseconds for every wait here: window exposure, activation, the sheet closing
// and each script answer.
constexpr int patienceMs = 10000;

// findChild searches all descendants by default, so a control on a tab page that is not current is
// still found; the logic_error makes gtest fail the test and name the missing control.
template <typename Control>
Control& control(QWidget& sheet, const QString& name)
{
    auto* found = sheet.findChild<Control*>(name);
    if (!found)
        throw std::logic_error("the sheet has no " + name.toStdString());
    return *found;
}

// The answer may come after the wait has given up, so it goes where it can still be written.
QVariant evaluateIn(OutputViewController& view, const QString& expression)
{
    auto value = std::make_shared<std::optional<QVariant>>();
    view.evaluate(expression, [value](const QVariant& result) { *value = result; });
    // On timeout an invalid QVariant comes back, whose toString() is empty, so callers polling for
    // text simply see no match yet.
    if (!QTest::qWaitFor([&] { return value->has_value(); }, patienceMs))
        return {};
    return **value;
}

// Each poll evaluates the expression afresh and may itself wait up to patienceMs, so a slow page
// can stretch the whole wait beyond that bound before it reports false.
bool waitUntilIn(OutputViewController& view, const QString& expression,
                 const std::function<bool(const QString&)>& holds)
{
    return QTest::qWaitFor([&] { return holds(evaluateIn(view, expression).toString()); },
                           patienceMs);
}

// The preview page's style element; the tests look in it for the font size written as points, such
// as 23.0pt.
const QString styleExpression = u"document.getElementById('head-style').textContent"_s;
// The text the page renders, after any markup or escape sequences in the sample have been
// interpreted.
const QString textExpression = u"document.body.innerText"_s;

// A world document on its session window, not connected.
class WorldSettingsSheetTest : public testing::Test {
protected:
    // A loopback host and port 1 give the world an address, and open() never connects to it;
    // version 2 leaves the document editable, unlike the version 1 case below.
    WorldSettingsSheetTest()
        : document(std::make_shared<Document>())
    {
        auto world = std::make_shared<World>();
        world->setName(u"Castle"_s);
        world->setHost(u"127.0.0.1"_s);
        world->setPort(1);
        auto trigger = std::make_shared<Trigger>();
        trigger->setName(u"orc"_s);
        // A single trigger, so a count of 2 after Apply proves that one added while the sheet was
        // open was kept.
        world->triggerMan().objects = {trigger};
        document->setWorld(world);
        document->setVersion(2);
    }
    ~WorldSettingsSheetTest() override
    {
        // The destructor body runs before the members are destroyed, so windows closed here and
        // widgets queued by deleteLater are deleted while the document and desktop still exist.
        QApplication::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Tests that change the world's flags, paths, fonts or the version do so before calling this,
    // because the window applies the world when it opens.
    void open()
    {
        openWorld.emplace(document, DocumentFile::at(u"/worlds/Castle.world"_s));
        // The DesktopDocument is built from the OpenWorld, so the OpenWorld must be emplaced
        // first; both live in optionals so each test chooses when the window appears.
        desktop.emplace(*openWorld);
        // As the window opens for a player, without connecting.
        window().applyWorld(*document->world());
        window().show();
        // A failed ASSERT only returns from open(), which is why every caller wraps it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window(), patienceMs));
        // Taken after applyWorld, so original is the exact object the document holds when the
        // sheet opens.
        original = document->world();
    }

    // Throws instead of asserting because gtest's ASSERT macros cannot be used in a function that
    // returns a reference; a missing or disabled menu item fails the test.
    WorldSettingsController& openSheet()
    {
        QAction* item = menuItem(window(), u"World"_s, u"World Settings"_s);
        if (!item || !item->isEnabled())
            throw std::logic_error("World Settings… is not offered");
        item->trigger();
        // The window reports no sheet once it has ended, which is what sheetHasEnded() polls for.
        WorldSettingsController* sheet = window().worldSettingsSheet();
        if (!sheet || !QTest::qWaitForWindowExposed(sheet, patienceMs))
            throw std::logic_error("the sheet did not open");
        return *sheet;
    }

    // A field takes the keyboard only in the active window, which a loaded machine makes late.
    static void typeInto(QLineEdit& field, const QString& text)
    {
        EXPECT_TRUE(waitUntilActive(field, patienceMs));
        field.setFocus();
        // Selecting first makes the typed text replace the field's content; typing an empty string
        // therefore only selects it, so the port test follows it with Backspace.
        field.selectAll();
        QTest::keyClicks(&field, text);
    }

    static void apply(WorldSettingsController& sheet)
    {
        QTest::mouseClick(&control<QPushButton>(sheet, u"applyWorldSetting"_s), Qt::LeftButton);
    }

    // True once the window no longer reports a sheet, false if one is still there after
    // patienceMs.
    bool sheetHasEnded()
    {
        return QTest::qWaitFor([this] { return !desktop->window().worldSettingsSheet(); },
                               patienceMs);
    }

    WindowController& window() { return desktop->window(); }
    UndoManager& undoManager() { return document->undoManager(); }

    std::shared_ptr<Document> document;
    // Compared by pointer: Apply must install a different World object and Undo must bring back
    // this very one.
    std::shared_ptr<World> original;
    std::optional<OpenWorld> openWorld;
    std::optional<DesktopDocument> desktop;
};

TEST_F(WorldSettingsSheetTest, ApplyMakesTheEditedCopyTheWorldAsOneUndoableStep)
{
    ASSERT_NO_FATAL_FAILURE(open());
    WorldSettingsController& sheet = openSheet();
    EXPECT_TRUE(sheet.isModal()) << "the sheet holds its own window only";
    // The panes work on a separate World, so nothing reaches the document before Apply.
    ASSERT_NE(sheet.editedWorld(), original) << "the panes edit a copy";
    // Leading and trailing spaces check that Apply trims the name.
    typeInto(control<QLineEdit>(sheet, u"name"_s), u"  Keep  "_s);
    // Typing has already happened, yet the original keeps its name, which proves the edit went to
    // the copy.
    EXPECT_EQ(original->name(), u"Castle"_s);

    apply(sheet);
    EXPECT_TRUE(sheetHasEnded());
    EXPECT_NE(document->world(), original);
    EXPECT_EQ(document->world()->name(), u"Keep"_s) << "names are trimmed";
    EXPECT_EQ(undoManager().undoActionName(), u"Change World Settings"_s);
    // A single undo restores the original pointer, and nothing is left to undo afterwards.
    undoManager().undo();
    EXPECT_EQ(document->world(), original);
    EXPECT_FALSE(undoManager().canUndo()) << "one step";
}

TEST_F(WorldSettingsSheetTest, CancelAndEscapeChangeNothingAndRecordNoUndo)
{
    ASSERT_NO_FATAL_FAILURE(open());
    // The sheet is opened afresh on each pass, once ended by the Cancel button and once by Escape,
    // and after each the world, its host and the empty undo stack are checked.
    for (const bool byEscape : {false, true}) {
        WorldSettingsController& sheet = openSheet();
        typeInto(control<QLineEdit>(sheet, u"host"_s), u"elsewhere.example.org"_s);
        if (byEscape)
            QTest::keyClick(&sheet, Qt::Key_Escape);
        else
            QTest::mouseClick(&control<QPushButton>(sheet, u"cancelWorldSetting"_s),
                              Qt::LeftButton);
        EXPECT_TRUE(sheetHasEnded()) << byEscape;
        EXPECT_EQ(document->world(), original);
        EXPECT_EQ(original->host(), u"127.0.0.1"_s);
        EXPECT_FALSE(undoManager().canUndo());
    }
}

// The trigger is inserted through the store at index 1 after the sheet has taken its copy; Apply
// must not replace the list with the copy's single trigger.
TEST_F(WorldSettingsSheetTest, ATriggerAddedWhileTheSheetIsOpenSurvivesApply)
{
    ASSERT_NO_FATAL_FAILURE(open());
    WorldSettingsController& sheet = openSheet();
    auto added = std::make_shared<Trigger>();
    added->setName(u"troll"_s);
    document->store().dispatch(InsertTriggerAction{added, 1, u"New Trigger"_s});
    ASSERT_EQ(document->store().state()->triggerList.items.size(), 2u);

    apply(sheet);
    EXPECT_EQ(document->store().state()->triggerList.items.size(), 2u);
    EXPECT_EQ(document->world()->triggerMan().objects.size(), 2u);
}

// The window is closed without waiting, so the checks right after it show the sheet was dropped
// without applying the typed name.
TEST_F(WorldSettingsSheetTest, ClosingTheSessionWindowCancelsTheSheet)
{
    ASSERT_NO_FATAL_FAILURE(open());
    WorldSettingsController& sheet = openSheet();
    typeInto(control<QLineEdit>(sheet, u"name"_s), u"Gone"_s);
    window().close();
    EXPECT_EQ(document->world(), original);
    EXPECT_EQ(original->name(), u"Castle"_s);
    EXPECT_FALSE(undoManager().canUndo());
}

// With a version 1 document the sheet shows values but disables editing and Apply, and its notice
// mentions Save As; Return then applies nothing.
TEST_F(WorldSettingsSheetTest, AFirstVersionWorldIsShownButNotChanged)
{
    document->setVersion(1);
    ASSERT_NO_FATAL_FAILURE(open());
    WorldSettingsController& sheet = openSheet();
    EXPECT_FALSE(control<QPushButton>(sheet, u"applyWorldSetting"_s).isEnabled());
    EXPECT_FALSE(control<QLineEdit>(sheet, u"host"_s).isEnabled());
    EXPECT_FALSE(control<QRadioButton>(sheet, u"echoAllRadio"_s).isEnabled());
    const QLabel& notice = control<QLabel>(sheet, u"readOnlyNotice"_s);
    EXPECT_TRUE(notice.isVisible());
    EXPECT_TRUE(notice.text().contains(u"Save As"_s));
    EXPECT_EQ(control<QLineEdit>(sheet, u"host"_s).text(), u"127.0.0.1"_s) << "still shown";
    QTest::keyClick(&sheet, Qt::Key_Return);
    EXPECT_EQ(document->world(), original);
    EXPECT_FALSE(undoManager().canUndo());
}

TEST_F(WorldSettingsSheetTest, APortOutsideTheRangeIsRefusedWithAReasonAndAPastedAddressIsSplit)
{
    ASSERT_NO_FATAL_FAILURE(open());
    WorldSettingsController& sheet = openSheet();
    QLineEdit& port = control<QLineEdit>(sheet, u"port"_s);
    const QLabel& problem = control<QLabel>(sheet, u"portProblem"_s);
    QPushButton& applyButton = control<QPushButton>(sheet, u"applyWorldSetting"_s);
    // Too large for a port, zero, trailing letters, and empty: each must show the problem label
    // and disable Apply.
    for (const QString& refused : {u"70000"_s, u"0"_s, u"23x"_s, QString()}) {
        typeInto(port, refused);
        // Typing an empty string only selects the field, so Backspace is what clears it.
        if (refused.isEmpty())
            QTest::keyClick(&port, Qt::Key_Backspace);
        EXPECT_TRUE(problem.isVisible()) << refused.toStdString();
        EXPECT_FALSE(applyButton.isEnabled()) << refused.toStdString();
    }
    typeInto(port, u"4000"_s);
    EXPECT_FALSE(problem.isVisible());
    EXPECT_TRUE(applyButton.isEnabled());

    QLineEdit& host = control<QLineEdit>(sheet, u"host"_s);
    // A pasted address with a scheme and port; Return splits it into host and port and then
    // applies the sheet.
    typeInto(host, u"telnet://mud.example.org:7777"_s);
    QTest::keyClick(&host, Qt::Key_Return);
    EXPECT_EQ(host.text(), u"mud.example.org"_s);
    EXPECT_EQ(port.text(), u"7777"_s);
    EXPECT_TRUE(sheetHasEnded()) << "Return applies";
    EXPECT_EQ(document->world()->host(), u"mud.example.org"_s);
    EXPECT_EQ(document->world()->port(), 7777u);
}

TEST_F(WorldSettingsSheetTest, TheEchoButtonsShowBothFlagsAndAChoiceLeavesOne)
{
    // Both echo flags are set on the world before open(), a combination that checks two of the
    // three buttons at once.
    original = document->world();
    WorldFlags flags = original->flags();
    flags.insert(WorldFlags::echoCmds);
    flags.insert(WorldFlags::echoCR);
    original->setFlags(flags);
    ASSERT_NO_FATAL_FAILURE(open());
    WorldSettingsController& sheet = openSheet();
    // Tab 1 holds the echo buttons and the input rows spin box.
    sheet.findChild<QTabWidget*>()->setCurrentIndex(1);
    QRadioButton& none = control<QRadioButton>(sheet, u"noEchoRadio"_s);
    QRadioButton& lineBreak = control<QRadioButton>(sheet, u"echoCROnlyRadio"_s);
    QRadioButton& all = control<QRadioButton>(sheet, u"echoAllRadio"_s);
    EXPECT_FALSE(none.isChecked());
    EXPECT_TRUE(lineBreak.isChecked());
    EXPECT_TRUE(all.isChecked());

    // Clicking the line-break button while it is already checked keeps it and drops the command
    // echo flag from the edited copy.
    lineBreak.click();
    EXPECT_TRUE(lineBreak.isChecked()) << "choosing an option already on keeps it";
    EXPECT_FALSE(all.isChecked());
    EXPECT_TRUE(sheet.editedWorld()->flags().contains(WorldFlags::echoCR));
    EXPECT_FALSE(sheet.editedWorld()->flags().contains(WorldFlags::echoCmds));
    none.click();
    EXPECT_EQ(std::make_tuple(none.isChecked(), lineBreak.isChecked(), all.isChecked()),
              std::make_tuple(true, false, false));
    EXPECT_TRUE(original->flags().contains(WorldFlags::echoCmds)) << "until the sheet is applied";

    apply(sheet);
    EXPECT_FALSE(document->world()->flags().contains(WorldFlags::echoCR));
    EXPECT_FALSE(document->world()->flags().contains(WorldFlags::echoCmds));
    // Changing the echo choice leaves ANSI enabled on the applied world.
    EXPECT_TRUE(document->world()->ansiEnabled());
}

TEST_F(WorldSettingsSheetTest, TheLogChooserMakesTheNamedFileAndCancelKeepsThePath)
{
    QTemporaryDir folder;
    const QString earlier = QDir(folder.path()).filePath(u"earlier.txt"_s);
    // The path names a file that does not exist in an empty temporary folder, so the reason label
    // changes once logging is switched on.
    document->world()->setLogfilePath(earlier);
    ASSERT_NO_FATAL_FAILURE(open());
    WorldSettingsController& sheet = openSheet();
    sheet.findChild<QTabWidget*>()->setCurrentIndex(2);
    auto& pane = control<OutputSettingsController>(sheet, u"outputSettings"_s);
    const QLabel& reason = control<QLabel>(sheet, u"loggingReason"_s);
    EXPECT_TRUE(reason.isVisible());
    EXPECT_TRUE(reason.text().contains(u"switched off"_s)) << reason.text().toStdString();
    control<QCheckBox>(sheet, u"loggingEnabled"_s).click();
    EXPECT_TRUE(reason.text().contains(u"does not exist"_s)) << reason.text().toStdString();

    QPushButton& browse = control<QPushButton>(sheet, u"fileSaveButton"_s);
    // The chooser is opened without blocking, so the test can inspect it and then accept or reject
    // it itself.
    QTest::mouseClick(&browse, Qt::LeftButton);
    LogFileChooser* chooser = pane.fileChooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->isVisible()) << "the chooser does not block";
    EXPECT_EQ(chooser->windowTitle(), u"Set your log file's location"_s);
    EXPECT_EQ(chooser->labelText(QFileDialog::Accept), u"Set now"_s);
    EXPECT_EQ(chooser->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_FALSE(chooser->testOption(QFileDialog::ReadOnly)) << "folders may be made";
    const auto* message = chooser->findChild<QLabel*>(u"chooserMessage"_s);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text(), u"Choose a folder and a name to store your log."_s);
    // Rejecting leaves the pane's path as it was.
    chooser->reject();
    EXPECT_EQ(pane.logfilePath(), earlier);

    QTest::mouseClick(&browse, Qt::LeftButton);
    chooser = pane.fileChooser();
    ASSERT_NE(chooser, nullptr);
    const QString gone = QDir(folder.path()).filePath(u"gone"_s);
    ASSERT_TRUE(QDir().mkdir(gone));
    // The folder is removed after the chooser points at it, so creating the log file there has to
    // fail.
    chooser->setDirectory(gone);
    ASSERT_TRUE(QDir().rmdir(gone));
    chooser->selectFile(u"castle"_s);
    static_cast<QDialog*>(chooser)->accept();
    // After a failed accept the chooser stays open, its message says the file could not be made,
    // and the path is unchanged.
    EXPECT_TRUE(chooser->isVisible()) << "a place where the file cannot be made is refused";
    EXPECT_TRUE(chooser->findChild<QLabel*>(u"chooserMessage"_s)->text().contains(u"could not"_s));
    EXPECT_EQ(pane.logfilePath(), earlier);
    chooser->reject();

    QTest::mouseClick(&browse, Qt::LeftButton);
    chooser = pane.fileChooser();
    ASSERT_NE(chooser, nullptr);
    chooser->setDirectory(folder.path());
    chooser->selectFile(u"castle"_s);
    static_cast<QDialog*>(chooser)->accept();
    // The name chosen without an extension is given .txt, and accepting creates that file at once.
    const QString named = QDir(folder.path()).filePath(u"castle.txt"_s);
    EXPECT_EQ(pane.logfilePath(), named);
    EXPECT_TRUE(QFileInfo(named).isFile()) << "the session logs only to a file that is there";
    EXPECT_FALSE(reason.isVisible()) << reason.text().toStdString();

    QLineEdit& pathField = control<QLineEdit>(sheet, u"logfilePath"_s);
    typeInto(pathField, QDir(folder.path()).filePath(u"typed"_s));
    // Leaving the field with Tab also adds .txt, but a typed path creates no file, so the reason
    // returns.
    QTest::keyClick(&pathField, Qt::Key_Tab);
    EXPECT_EQ(pane.logfilePath(), QDir(folder.path()).filePath(u"typed.txt"_s));
    EXPECT_TRUE(reason.text().contains(u"does not exist"_s)) << "a typed name makes no file";
    typeInto(pathField, named);

    apply(sheet);
    EXPECT_EQ(document->world()->logfilePath(), named);
    EXPECT_TRUE(document->world()->loggingEnabled());
    // With logging on and the chosen file present, whyNotLogged gives no reason at all.
    EXPECT_EQ(LogFileSettings::whyNotLogged(true, named), QString());
}

TEST_F(WorldSettingsSheetTest, EveryControlIsNamedAndEveryAccessKeyAnswersOneThing)
{
    ASSERT_NO_FATAL_FAILURE(open());
    WorldSettingsController& sheet = openSheet();
    auto* tabs = sheet.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    // Each tab is shown in turn so the checks see that page's controls; clashing access keys are
    // looked for across the whole window, not only the sheet.
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        EXPECT_EQ(focusableWithoutAccessibleName(sheet), QStringList()) << tab;
        EXPECT_EQ(mnemonicClashes(window()), QStringList()) << tab;
    }
}

TEST_F(WorldSettingsSheetTest, AFontTheDesktopLacksIsKeptUntilAnotherIsChosen)
{
    document->world()->setFontName(u"No Such Font Family"_s);
    ASSERT_NO_FATAL_FAILURE(open());
    WorldSettingsController& sheet = openSheet();
    // Tab 4 holds the font controls and the appearance preview.
    sheet.findChild<QTabWidget*>()->setCurrentIndex(4);
    auto& popup = control<QComboBox>(sheet, u"fontPopup"_s);
    // A family the system lacks is still listed and selected, with a suffix saying it is not
    // installed.
    EXPECT_EQ(popup.currentText(), u"No Such Font Family (not installed)"_s);
    ASSERT_GT(popup.count(), 1);
    // Applying without touching the popup keeps the missing family's name.
    apply(sheet);
    EXPECT_EQ(document->world()->fontName(), u"No Such Font Family"_s);

    WorldSettingsController& again = openSheet();
    again.findChild<QTabWidget*>()->setCurrentIndex(4);
    auto& popupAgain = control<QComboBox>(again, u"fontPopup"_s);
    const QString installed = popupAgain.itemData(1).toString();
    popupAgain.setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which QComboBox emits only for a user's choice, so
    // the signal is emitted by hand; item 1 carries an installed family's name as its data.
    emit popupAgain.activated(1);
    EXPECT_EQ(again.editedWorld()->fontName(), installed);
}

TEST_F(WorldSettingsSheetTest, TheAppearancePreviewRedrawsAtOnceAndStaysStyledWithoutItsSample)
{
    ASSERT_NO_FATAL_FAILURE(open());
    WorldSettingsController& sheet = openSheet();
    sheet.findChild<QTabWidget*>()->setCurrentIndex(4);
    auto& pane = control<AppearanceSettingsController>(sheet, u"appearanceSettings"_s);
    OutputViewController& preview = pane.outputView();
    // The sample text must appear, with no backslash-e sequence left as literal text.
    EXPECT_TRUE(waitUntilIn(preview, textExpression, [](const QString& text) {
        return text.contains(u"The rain falls mainly in the plain."_s) && !text.contains(u"\\e"_s);
    }));

    control<QDoubleSpinBox>(sheet, u"fontSize"_s).setValue(23);
    EXPECT_EQ(sheet.editedWorld()->fontSize(), 23);
    EXPECT_TRUE(waitUntilIn(preview, styleExpression,
                            [](const QString& style) { return style.contains(u"23.0pt"_s); }));

    // A sample file that does not exist; the preview must keep updating its style and show empty
    // text.
    pane.setSamplePath(u"/no/such/Appearance.txt"_s);
    control<QDoubleSpinBox>(sheet, u"fontSize"_s).setValue(31);
    EXPECT_TRUE(waitUntilIn(preview, styleExpression,
                            [](const QString& style) { return style.contains(u"31.0pt"_s); }));
    EXPECT_TRUE(waitUntilIn(preview, textExpression,
                            [](const QString& text) { return text.trimmed().isEmpty(); }));
    // Preview changes stay in the edited copy, so the document's world still matches the
    // original's size.
    EXPECT_EQ(original->fontSize(), document->world()->fontSize()) << "until applied";
}

TEST_F(WorldSettingsSheetTest, ApplyingNewInputRowsResizesTheInputAndUndoSizesItBack)
{
    ASSERT_NO_FATAL_FAILURE(open());
    // A fixed window size gives the splitter room to grow the input pane by four rows.
    window().resize(900, 640);
    SessionViewController& session = window().sessionViewController();
    const InputTextView& text = session.inputViewController().textView();
    // Expected input pane height: one line more than the rows, plus frame width and document
    // margin on both sides. With 2 rows, line spacing 16, frame 1 and margin 4, that is 3 × 16 + 2
    // × (1 + 4) = 58.
    const auto inputHeightFor = [&](int rows) {
        const int margins = 2 * (text.frameWidth() + qRound(text.document()->documentMargin()));
        return (rows + 1) * text.fontMetrics().lineSpacing() + margins;
    };
    const int rowsBefore = original->inputRows();
    WorldSettingsController& sheet = openSheet();
    sheet.findChild<QTabWidget*>()->setCurrentIndex(1);
    control<QSpinBox>(sheet, u"inputRows"_s).setValue(rowsBefore + 4);
    apply(sheet);
    // Index 1 of the splitter sizes is the input pane; value() yields 0 if the splitter has fewer
    // panes.
    EXPECT_EQ(session.splitView().sizes().value(1), inputHeightFor(rowsBefore + 4));
    undoManager().undo();
    EXPECT_EQ(session.splitView().sizes().value(1), inputHeightFor(rowsBefore));
}

} // namespace
