/*
 * Tests MacroController, which reads a shared Macro and sends its edits to a reactions store. A
 * RecordingStore puts middleware in front of the reducer that logs the undo name of each
 * MacroAction before passing it on. That shows which edits were dispatched and under what name,
 * while the macro's own fields show the result. The parameterized cases cover renaming, changing
 * the value and capturing a hot key through HotKeyCapture with the app's reserved keys, including
 * refusals that give an alert and no dispatch. A controller with no macro or no store reads empty
 * strings and sends nothing.
 */
#include "state/MacroController.h"
#include "QtPrinters.h"
#include "reactions/KeyPressMapping.h"
#include "state/AppContext.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <variant>

using namespace Qt::StringLiterals;

namespace {

constexpr quint16 keyF1 = 122;

// A reactions store that keeps the undo name of every macro edit that reaches it.
class RecordingStore {
public:
    // The middleware only records: every action still reaches next, so the reducer applies it.
    // Only MacroAction edits are logged, so SetMacrosAction leaves undoNames empty.
    RecordingStore()
        : store(reactionsReducer, {[this](auto, auto, ReactionsStore::Dispatch next) {
                    return [this, next](const ReactionsAction& action) {
                        if (const auto* edit = std::get_if<MacroAction>(&action))
                            undoNames.append(edit->undoName());
                        next(action);
                    };
                }})
    {
        // The store gets its first dispatch before any test dispatches.
        store.initialDispatch();
    }

    ReactionsStore store;
    QStringList undoNames;
};

// By default a macro named as given, with value "look" and bound to plain F1 with no modifier bits
// and no character.
std::shared_ptr<Macro> macroNamed(const QString& name, HotKey hotKey = HotKey(keyF1, 0, {}))
{
    auto macro = std::make_shared<Macro>();
    macro->setName(name);
    macro->setValue(u"look"_s);
    macro->setHotKey(hotKey);
    return macro;
}

TEST(MacroController, ReadsTheSharedMacro)
{
    RecordingStore recording;
    const auto macro = macroNamed(u"peek"_s);
    // The controller is const, yet the tests below call setters on const controllers, so its
    // writes go through the store.
    const MacroController controller(macro, &recording.store);

    EXPECT_TRUE(controller.storeIsPresent());
    EXPECT_EQ(controller.name(), u"peek"_s);
    EXPECT_EQ(controller.value(), u"look"_s);
    EXPECT_EQ(controller.keyLabel(), u"F1"_s);
    // The controller reads the shared macro on each call, so a change made directly on the macro
    // shows through.
    macro->setValue(u"score"_s);
    EXPECT_EQ(controller.value(), u"score"_s);
}

struct MacroWriteCase {
    const char* label;
    // write performs one edit on the controller and returns any alert that capture gave. The other
    // fields are the expected undo names and the macro's name, value and key description
    // afterwards.
    std::function<std::optional<HotKeyCapture::Alert>(const MacroController&,
                                                      const std::vector<std::shared_ptr<Macro>>&)>
        write;
    QStringList undoNames;
    const char* name;
    const char* value;
    const char* keyLabel;
    const char* alert; // the alert's message, or nullptr for none
};

void PrintTo(const MacroWriteCase& testCase, std::ostream* out)
{
    *out << testCase.label;
}

class MacroControllerWrite : public testing::TestWithParam<MacroWriteCase> {};

TEST_P(MacroControllerWrite, DispatchesTheEditUnderItsUndoName)
{
    const MacroWriteCase& testCase = GetParam();
    RecordingStore recording;
    const auto macro = macroNamed(u"peek"_s);
    const auto other = macroNamed(u"stats"_s, HotKey::fromDescription(u"F2"_s));
    const std::vector macros{macro, other};
    // The store must hold both macros before the edit. Here the edit reaches the macro only
    // through the reducer, and the second macro owns F2 for the clash case.
    recording.store.dispatch(SetMacrosAction{macros});

    const auto alert = testCase.write(MacroController(macro, &recording.store), macros);

    EXPECT_EQ(recording.undoNames, testCase.undoNames);
    EXPECT_EQ(macro->name(), QString::fromUtf8(testCase.name));
    EXPECT_EQ(macro->value(), QString::fromUtf8(testCase.value));
    EXPECT_EQ(macro->hotKey().description(), QString::fromUtf8(testCase.keyLabel));
    // A missing alert is compared as an empty string, which the null alert field also converts to.
    EXPECT_EQ(alert ? alert->message : QString(), QString::fromUtf8(testCase.alert));
}

std::optional<HotKeyCapture::Alert> capture(const MacroController& controller,
                                            const std::vector<std::shared_ptr<Macro>>& macros,
                                            const HotKey& key)
{
    // Capturing checks the key against the given macros and AppContext's reserved key list.
    return controller.capture(key, macros, AppContext::reservedKeyList());
}

// Renaming to the current name is still dispatched under "Rename Macro". A key that another macro
// or a menu holds gives an alert and no dispatch. Capturing the key the macro already has gives no
// alert and dispatches nothing either.
INSTANTIATE_TEST_SUITE_P(
    Cases, MacroControllerWrite,
    testing::Values(MacroWriteCase{"the same name still dispatches",
                                   [](const auto& c, const auto&) {
                                       c.setName(u"peek"_s);
                                       return std::optional<HotKeyCapture::Alert>();
                                   },
                                   {u"Rename Macro"_s},
                                   "peek",
                                   "look",
                                   "F1",
                                   nullptr},
                    MacroWriteCase{"a new name",
                                   [](const auto& c, const auto&) {
                                       c.setName(u"glance"_s);
                                       return std::optional<HotKeyCapture::Alert>();
                                   },
                                   {u"Rename Macro"_s},
                                   "glance",
                                   "look",
                                   "F1",
                                   nullptr},
                    MacroWriteCase{"a new value",
                                   [](const auto& c, const auto&) {
                                       c.setValue(u"score"_s);
                                       return std::optional<HotKeyCapture::Alert>();
                                   },
                                   {u"Change Macro Value"_s},
                                   "peek",
                                   "score",
                                   "F1",
                                   nullptr},
                    MacroWriteCase{"a free key",
                                   [](const auto& c, const auto& macros) {
                                       return capture(c, macros, HotKey::fromDescription(u"F5"_s));
                                   },
                                   {u"Change Macro Key"_s},
                                   "peek",
                                   "look",
                                   "F5",
                                   nullptr},
                    MacroWriteCase{"another macro's key",
                                   [](const auto& c, const auto& macros) {
                                       return capture(c, macros, HotKey::fromDescription(u"F2"_s));
                                   },
                                   {},
                                   "peek",
                                   "look",
                                   "F1",
                                   "Hotkey 'F2' is already in use"},
                    MacroWriteCase{"a menu's key",
                                   [](const auto& c, const auto& macros) {
                                       return capture(c, macros,
                                                      KeyPressMapping::hotKeyFor(
                                                          Qt::Key_Q, Qt::ControlModifier));
                                   },
                                   {},
                                   "peek",
                                   "look",
                                   "F1",
                                   "Hotkey 'control-q' is used by the menu"},
                    MacroWriteCase{"its own key",
                                   [](const auto& c, const auto& macros) {
                                       return capture(c, macros, HotKey::fromDescription(u"F1"_s));
                                   },
                                   {},
                                   "peek",
                                   "look",
                                   "F1",
                                   nullptr}));

TEST(MacroController, WithoutAMacroOrAStoreNothingIsShownOrDispatched)
{
    RecordingStore recording;
    const auto macro = macroNamed(u"peek"_s);
    const std::vector macros{macro};
    // One controller lacks the macro and one lacks the store, and either gap makes storeIsPresent
    // false.
    const MacroController noMacro(nullptr, &recording.store);
    const MacroController noStore(macro, nullptr);

    EXPECT_FALSE(noMacro.storeIsPresent());
    EXPECT_FALSE(noStore.storeIsPresent());
    EXPECT_EQ(noMacro.name(), QString());
    EXPECT_EQ(noMacro.keyLabel(), QString());
    EXPECT_EQ(noMacro.value(), QString());
    // Each write on either controller must be dropped, and capture must give no alert even for a
    // free key.
    for (const MacroController* controller : {&noMacro, &noStore}) {
        controller->setName(u"glance"_s);
        controller->setValue(u"score"_s);
        EXPECT_FALSE(capture(*controller, macros, HotKey::fromDescription(u"F5"_s)));
    }
    EXPECT_EQ(recording.undoNames, QStringList());
    EXPECT_EQ(macro->name(), u"peek"_s);
    EXPECT_EQ(macro->hotKey().description(), u"F1"_s);
}

} // namespace
