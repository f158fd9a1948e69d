// Lists, combos, rows from templates, the rich edit's runs and the animated
// picture, driven as the wizard will drive them.
#include <gtest/gtest.h>

#include "toolkit/controls/combo.h"
#include "toolkit/controls/gif_anim.h"
#include "toolkit/controls/list.h"
#include "toolkit/controls/rich_edit.h"
#include "toolkit/layout/dialog_builder.h"
#include "toolkit/ui_fixture.h"

namespace pos::tk::test {
namespace {

// One window with every control under test: a list whose header text is a key marked resourcetext,
// a combo, a read-only rich edit, and two animations on one GIF, the second with autoplay off.
constexpr char kLists[] = R"(<Window size="400,300"><VerticalLayout>
  <ListEx name="models" height="150"><ListHeader height="20"><ListContainerHeaderItem text="main.portselect" resourcetext="true" width="100"/></ListHeader></ListEx>
  <Combo name="ports" height="24"/>
  <RichEdit name="log" readonly="true" rich="true"/>
  <GifAnim name="anim" bkimage="anim.gif" width="40" height="40"/>
  <GifAnim name="still" bkimage="anim.gif" autoplay="false" width="40" height="40"/>
</VerticalLayout></Window>)";

// A GIF header with three frames of 80 ms each, as the headless backend reads it.
std::string threeFrameGif() {
    std::string gif = "GIF89a";
    gif += std::string("\x28\x00\x28\x00\x00\x00\x00", 7);
    for (int i = 0; i < 3; ++i) gif += std::string("\x21\xF9\x04\x00\x08\x00\x00\x00", 8);
    return gif;
}

class ControlsTest : public ::testing::Test {
protected:
    // Opening builds the tree from lists.xml; the list and combo are found once so each test can
    // fill them.
    void SetUp() override {
        ASSERT_TRUE(window.open());
        list = ui.find<ListEx>(L"models");
        combo = ui.find<Combo>(L"ports");
        ASSERT_NE(list, nullptr);
        ASSERT_NE(combo, nullptr);
    }
    void TearDown() override { CPaintManagerUI::resetSharedDefinitions(); }

    // Builds a row from the model template and names it as the wizard does, so every row shares
    // one name and only user data tells rows apart; it returns null when the template can't be
    // built.
    Control* addModelRow(const std::wstring& name, const std::wstring& userData) {
        Control* row = list->add(DialogBuilder::create(L"listitemex_model.xml", window.paintManager()));
        if (!row) return nullptr;
        row->setName(L"listex_item_ModelChild");
        row->setUserData(userData);
        Control* label = window.paintManager().findSubControlByName(row, L"label1");
        label->setText(name);
        label->setVisible(true);
        return row;
    }
    void addPort(const std::wstring& text) {
        auto row = std::make_unique<ListLabelElement>();
        row->setText(text);
        row->setFixedHeight(30);
        combo->add(std::move(row));
    }

    // The row template is a shared layout fixture; the three-frame GIF makes the animation wrap
    // after frame 2.
    UiResources res{Files{{"lists.xml", kLists}, {"listitemex_model.xml", layoutFixture("row_model.xml")},
                     {"anim.gif", threeFrameGif()}}};
    // Members are built in declaration order: the resources before the window that reads them, and
    // the window before the driver that wraps it.
    TestWindow window{res.get(), L"lists.xml"};
    UiDriver ui{window};
    ListEx* list = nullptr;
    Combo* combo = nullptr;
};

TEST_F(ControlsTest, RowsFromTemplatesCarryTheirLabelsAndIndexes) {
    ASSERT_NE(addModelRow(L"model.printer.pos.58", L"11"), nullptr);
    ASSERT_NE(addModelRow(L"model.printer.pos.80", L"12"), nullptr);
    EXPECT_EQ(list->rowCount(), 2);
    auto* second = dynamic_cast<ListItem*>(list->rowAt(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->index(), 1);
    // Each row's label1 is its own; the name table knows the last one.
    EXPECT_EQ(window.paintManager().findSubControlByName(list->rowAt(0), L"label1")->text(), L"model.printer.pos.58");
    EXPECT_EQ(ui.find(L"label1")->text(), L"model.printer.pos.80");
    // Name lookup ignores case, and since every row shares a name it finds the last one added,
    // whose user data is 12.
    EXPECT_EQ(ui.find(L"listex_item_modelchild")->userData(), L"12");
    EXPECT_EQ(ui.text(L"models") , L"");
    list->setHeaderVisible(false);
    EXPECT_FALSE(list->header()->isVisible());
}

TEST_F(ControlsTest, ClickingARowSendsItemClickThenItemSelectWithNewAndOldIndex) {
    addModelRow(L"a", L"1");
    addModelRow(L"b", L"2");
    addModelRow(L"c", L"3");
    // Adding rows may have sent notifications; clearing keeps only the picks' own.
    window.seen.clear();
    ASSERT_TRUE(ui.pickRow(L"models", 2));
    ASSERT_TRUE(ui.pickRow(L"models", 0));
    ASSERT_EQ(window.seen.size(), 4u);
    EXPECT_EQ(window.seen[0].type, L"itemclick");
    EXPECT_EQ(window.seen[0].sender, L"listex_item_ModelChild");
    EXPECT_EQ(window.seen[1].type, L"itemselect");
    EXPECT_EQ(window.seen[1].sender, L"models");
    // wParam is the new index and lParam the old one, -1 when nothing was selected; the second
    // pick then moves from 2 to 0.
    EXPECT_EQ(window.seen[1].wParam, 2u);
    EXPECT_EQ(window.seen[1].lParam, -1);
    EXPECT_EQ(window.seen[3].wParam, 0u);
    EXPECT_EQ(window.seen[3].lParam, 2);
    // Clicking the current row again: "itemclick" only.
    window.seen.clear();
    ASSERT_TRUE(ui.pickRow(L"models", 0));
    EXPECT_EQ(window.types(), std::vector<std::wstring>{L"itemclick"});
    // Selecting in code with and without notification.
    window.seen.clear();
    // Passing false selects without notifying; index 3 is past the last row and leaves the
    // selection on 1.
    EXPECT_TRUE(list->selectItem(1, false));
    EXPECT_TRUE(window.seen.empty());
    EXPECT_FALSE(list->selectItem(3));
    EXPECT_EQ(ui.curSel(L"models"), 1);
}

TEST_F(ControlsTest, RemovingRowsKeepsTheSelectionOnTheSameRowOrClearsIt) {
    for (int i = 0; i < 4; ++i) addModelRow(L"m", std::to_wstring(i));
    // Removing a row above the selection shifts it from 2 to 1, so it stays on the row with user
    // data 2; removing that row clears it to -1.
    list->selectItem(2, false);
    list->remove(list->rowAt(0));
    EXPECT_EQ(list->curSel(), 1);
    EXPECT_EQ(list->rowAt(1)->userData(), L"2");
    list->remove(list->rowAt(1));
    EXPECT_EQ(list->curSel(), -1);
    list->removeAll();
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_EQ(ui.find(L"label1"), nullptr);  // no dangling names
    // removeAll drops the rows but keeps the header.
    EXPECT_NE(list->header(), nullptr);
}

TEST_F(ControlsTest, ComboSelectionSendsItemSelectOnlyOnChangeAndTakesTheRowText) {
    addPort(L"USB001 - POS58");
    addPort(L"COM3:");
    window.seen.clear();
    ASSERT_TRUE(ui.pickRow(L"ports", 1));
    // Picking the row already selected sends nothing, so only one itemselect is recorded.
    ASSERT_TRUE(ui.pickRow(L"ports", 1));
    EXPECT_EQ(window.types(), std::vector<std::wstring>{L"itemselect"});
    EXPECT_EQ(window.seen[0].sender, L"ports");
    EXPECT_EQ(combo->text(), L"COM3:");
    // There are only two rows, so index 5 is refused.
    EXPECT_FALSE(ui.pickRow(L"ports", 5));
    combo->removeAll();
    EXPECT_EQ(ui.curSel(L"ports"), -1);
    EXPECT_EQ(combo->text(), L"");
    // A click on the combo asks the backend for the drop-down.
    addPort(L"LPT1:");
    ASSERT_TRUE(ui.click(L"ports"));
    EXPECT_EQ(ui.native()->headlessHost().lastDropDown(), combo);
}

TEST_F(ControlsTest, RichEditKeepsEachAppendInItsOwnColour) {
    auto* log = ui.find<RichEdit>(L"log");
    ASSERT_NE(log, nullptr);
    CharFormat red;
    red.mask = cfm::kColor | cfm::kSize;
    red.heightTwips = 240;
    red.color = 0x0000FF;
    CharFormat black = red;
    black.color = 0;
    // A format applies to the text appended after it, and appends in the same format join into one
    // run, so three appends make two runs.
    log->setSelectionCharFormat(red, kScfSelectionWord);
    log->appendText(L"09:00:00.000:");
    log->appendText(L"\n failed\r\n");
    log->setSelectionCharFormat(black, kScfSelectionWord);
    log->appendText(L"\n ok\r\n");
    log->scrollToEnd();
    const auto runs = ui.runs(L"log");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, L"09:00:00.000:\n failed\r\n");
    EXPECT_EQ(runs[0].color(), 0x0000FFu);
    EXPECT_EQ(runs[1].text, L"\n ok\r\n");
    EXPECT_EQ(runs[1].color(), 0u);
    EXPECT_EQ(log->scrollToEndCount(), 1);
    EXPECT_EQ(ui.text(L"log"), L"09:00:00.000:\n failed\r\n\n ok\r\n");
    log->setText(L"");
    EXPECT_TRUE(ui.runs(L"log").empty());
}

TEST_F(ControlsTest, AnimationAutoplaysStepsFramesAndStops) {
    auto* anim = ui.find<GifAnim>(L"anim");
    EXPECT_TRUE(ui.playing(L"anim"));
    EXPECT_FALSE(ui.playing(L"still"));
    // Each timer firing steps one frame: two firings reach frame 2, and the third wraps to 0
    // because the GIF has three frames.
    ui.fireTimers();
    ui.fireTimers();
    EXPECT_EQ(anim->frame(), 2);
    ui.fireTimers();
    EXPECT_EQ(anim->frame(), 0);
    anim->stop();
    EXPECT_FALSE(ui.native()->headlessHost().hasTimer(*anim));
    ui.find<GifAnim>(L"still")->play();
    EXPECT_TRUE(ui.playing(L"still"));
}

TEST_F(ControlsTest, AHiddenAnimationStandsStillUntilItIsShown) {
    auto* anim = ui.find<GifAnim>(L"anim");
    // While hidden it keeps its timer and counts as playing but does not step; the first firing
    // after it is shown reaches frame 1.
    anim->setVisible(false);
    ui.fireTimers();
    ui.fireTimers();
    EXPECT_EQ(anim->frame(), 0);
    EXPECT_TRUE(ui.playing(L"anim"));
    anim->setVisible(true);
    ui.fireTimers();
    EXPECT_EQ(anim->frame(), 1);
}

TEST_F(ControlsTest, HeaderTextsComeFromTheTextTable) {
    Control* item = list->header()->itemAt(0);
    ASSERT_NE(item, nullptr);
    // The header text main.portselect is marked resourcetext, so it shows as that key's entry in
    // the text table.
    EXPECT_EQ(item->displayText(), L"Port:");
}

}  // namespace
}  // namespace pos::tk::test
