/*
 * Checks focusableWithoutAccessibleName against a table of small panes. Each case builds the same
 * pane, a Connect button and a line edit named field, lets a lambda rename, hide, label or move
 * things, shows the pane, then compares the helper's list with the expected one. An entry reads as
 * the class name followed by the object name in quotes. The button is never expected in any list,
 * so its visible text serves as its name.
 */
#include "AccessibleNames.h"
#include "QtPrinters.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// The helper the accessibility tests stand on: were it to miss a control, they would pass
// without looking.
TEST(AccessibleNamesTest, FindsTheShownFocusableControlsThatHaveNoName)
{
    // arrange runs after the field is in the pane's layout and before the pane is shown, so
    // whatever it changes is what the helper sees.
    struct Case {
        const char* name;
        std::function<void(QWidget& pane, QLineEdit& field)> arrange;
        QStringList unnamed;
    };
    const Case cases[] = {
        {"a field alone", [](QWidget&, QLineEdit&) {}, {u"QLineEdit \"field\""_s}},
        {"a field with a name",
         [](QWidget&, QLineEdit& field) { field.setAccessibleName(u"Host"_s); },
         {}},
        {"a field with a label",
         [](QWidget& pane, QLineEdit& field) {
             // A label whose buddy is the field names it, so nothing is expected to be reported.
             auto* label = new QLabel(u"&Host:"_s, &pane);
             label->setBuddy(&field);
             pane.layout()->addWidget(label);
         },
         {}},
        {"a hidden field", [](QWidget&, QLineEdit& field) { field.hide(); }, {}},
        {"a field the keyboard skips",
         [](QWidget&, QLineEdit& field) { field.setFocusPolicy(Qt::NoFocus); },
         {}},
        {"a field in a box",
         [](QWidget& pane, QLineEdit& field) {
             // Moving the field into a nested widget checks that the helper looks below the pane's
             // direct children.
             auto* box = new QWidget(&pane);
             box->setLayout(new QVBoxLayout);
             box->layout()->addWidget(&field);
             pane.layout()->addWidget(box);
         },
         {u"QLineEdit \"field\""_s}},
        {"an unnamed check box beside the field",
         [](QWidget& pane, QLineEdit& field) {
             field.setAccessibleName(u"Host"_s);
             auto* check = new QCheckBox(&pane);
             check->setObjectName(u"check"_s);
             pane.layout()->addWidget(check);
         },
         {u"QCheckBox \"check\""_s}},
    };
    for (const Case& testCase : cases) {
        QWidget pane;
        pane.setLayout(new QVBoxLayout);
        auto* button = new QPushButton(u"Connect"_s, &pane);
        pane.layout()->addWidget(button);
        auto* field = new QLineEdit(&pane);
        field->setObjectName(u"field"_s);
        pane.layout()->addWidget(field);
        testCase.arrange(pane, *field);
        // Showing the pane makes visibility real. A field hidden beforehand stays hidden, so the
        // hidden case expects an empty list.
        pane.show();
        EXPECT_EQ(focusableWithoutAccessibleName(pane), testCase.unnamed) << testCase.name;
    }
}

} // namespace
