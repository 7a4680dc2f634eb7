// The handler convention: Connect runs a handler through the dispatcher, once per change,
// and holds it off while the load runs unless it is a rule for loaded values too.
#include <gtest/gtest.h>

#include <QTest>

#include <stdexcept>

#include "support/gui/FakeBoxes.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TCheckBox.h"
#include "widgets/layout/TPage.h"

namespace roder {
namespace {

class TWiredPage : public TPage {
public:
    explicit TWiredPage(const TServices& services) : TPage(services)
    {
        box = new TCheckBox(this);
        box->setGeometry(10, 10, 23, 22);
        button = new TButton(QStringLiteral("Save Settings"), this);
        button->setGeometry(100, 10, 150, 40);
        Connect(box, &TCheckBox::toggled, &TWiredPage::BoxChange);
        Connect(
            box, &TCheckBox::toggled, [this] { ++ruleRuns; }, TDuringLoad::Run);
        Connect(button, &TButton::clicked, &TWiredPage::ButtonClick);
    }

    void BoxChange() { ++changes; }
    void ButtonClick() { throw std::runtime_error("Unable to write to roder.ini"); }

    TCheckBox* box;
    TButton* button;
    int changes = 0;
    int ruleRuns = 0;

protected:
    void FormShow() override { box->setChecked(!box->isChecked()); }
};

TEST(Handlers, TheLoadRunsOnlyTheRulesForLoadedValuesAndEveryOtherChangeRunsTheHandlerOnce)
{
    const auto boxes = std::make_shared<test::FakeBoxes>();
    TWiredPage page(test::ServicesWith(boxes));
    page.show();
    EXPECT_EQ(page.changes, 0);
    EXPECT_EQ(page.ruleRuns, 1);

    QTest::mouseClick(page.box, Qt::LeftButton);
    page.box->setChecked(!page.box->isChecked()); // code outside the load is a change too
    EXPECT_EQ(page.changes, 2);
    EXPECT_EQ(page.ruleRuns, 3);

    page.hide();
    page.show(); // loads again
    EXPECT_EQ(page.changes, 2);
    EXPECT_EQ(page.ruleRuns, 4);
    EXPECT_TRUE(boxes->Silent());
}

TEST(Handlers, AThrowingHandlerEndsInTheErrorBox)
{
    const auto boxes = std::make_shared<test::FakeBoxes>();
    TWiredPage page(test::ServicesWith(boxes));
    page.show();
    QTest::mouseClick(page.button, Qt::LeftButton);
    EXPECT_EQ(boxes->errors, QStringList{QStringLiteral("Unable to write to roder.ini")});
    EXPECT_THROW(page.ButtonClick(), std::runtime_error); // the handler itself throws
}

} // namespace
} // namespace roder
