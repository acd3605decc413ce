#include "views/OutputView.h"
#include "views/OutputViewController.h"

#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr int patienceMs = 60000;

QVariant evaluate(OutputView& view, const QString& expression)
{
    std::optional<QVariant> value;
    view.page()->runJavaScript(expression, QWebEngineScript::ApplicationWorld,
                               [&](const QVariant& result) { value = result; });
    if (!QTest::qWaitFor([&] { return value.has_value(); }, patienceMs))
        return {};
    return value.value_or(QVariant());
}

TEST(OutputView, RunsScriptsGivenBeforeTheDocumentLoaded)
{
    OutputViewController controller;
    controller.show();
    controller.runScript(QStringLiteral("document.body.appendChild(document.createElement('p'));"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return controller.outputView().documentLoaded(); }, patienceMs));
    EXPECT_EQ(evaluate(controller.outputView(), QStringLiteral("document.body.childElementCount"))
                  .toInt(),
              1);
}

} // namespace
