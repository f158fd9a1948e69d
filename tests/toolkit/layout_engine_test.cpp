// The layout engine on real layouts: positions and sizes at 100 % and 150 %.
#include <gtest/gtest.h>

#include "toolkit/controls/list.h"
#include "toolkit/controls/container.h"
#include "toolkit/headless/headless_native_window.h"
#include "toolkit/layout/dialog_builder.h"
#include "toolkit/ui_fixture.h"

namespace pos::tk::test {
namespace {

// An inset of 10 in a 400x300 window leaves 10..390 across and 10..290 down; the float button fl
// takes no share of the stack, and childalign right pushes the bottom row to the right edge.
constexpr char kStack[] = R"(<Window size="400,300">
 <VerticalLayout name="root" inset="10,10,10,10" childpadding="5">
   <HorizontalLayout name="top" height="40" childpadding="4">
     <Button name="a" width="100"/>
     <Button name="b"/>
     <Button name="c" width="50" padding="6,5,0,5"/>
   </HorizontalLayout>
   <Label name="flex1"/>
   <Label name="flex2" maxHeight="30"/>
   <HorizontalLayout name="bottom" height="30" childalign="right">
     <Button name="ok" width="80"/>
     <Button name="cancel" width="80" padding="10,0,0,0"/>
   </HorizontalLayout>
   <Button name="fl" float="true" floatalign="right,bottom" width="20" height="10" padding="0,0,5,5"/>
 </VerticalLayout>
</Window>)";

class LayoutTest : public ::testing::Test {
protected:
    void TearDown() override {
        headless::setSystemDpi(96);
        CPaintManagerUI::resetSharedDefinitions();
    }
};

TEST_F(LayoutTest, StacksFixedAndFlexibleChildrenWithPaddingInsetAndAlignment) {
    UiResources res(Files{{"stack.xml", kStack}});
    TestWindow w(res.get(), L"stack.xml");
    ASSERT_TRUE(w.open());
    UiDriver ui(w);
    // Down the stack: the 280 inner height, less the fixed 40 and 30 and three 5-pixel gaps,
    // leaves 195; flex2 stops at its 30, so flex1 gets 165, spanning 55..220. Across the top row:
    // 380, less a's 100, c's 50 with its 6 left padding and two 4-pixel gaps, leaves b 216,
    // spanning 114..330.
    struct Case {
        const wchar_t* name;
        Rect rect;
    } cases[] = {
        {L"root", {0, 0, 400, 300}},      {L"top", {10, 10, 390, 50}},       {L"a", {10, 10, 110, 50}},
        {L"b", {114, 10, 330, 50}},       {L"c", {340, 15, 390, 45}},        {L"flex1", {10, 55, 390, 220}},
        {L"flex2", {10, 225, 390, 255}},  {L"bottom", {10, 260, 390, 290}},  {L"ok", {220, 260, 300, 290}},
        {L"cancel", {310, 260, 390, 290}}, {L"fl", {365, 275, 385, 285}},
    };
    // The bottom row's 80 + 10 + 80 = 170 ends at 390, so ok starts at 220; fl sits 5 inside the
    // inset's bottom-right corner, at 365..385 by 275..285.
    for (const Case& c : cases) EXPECT_EQ(ui.rect(c.name), c.rect) << std::string(c.name, c.name + wcslen(c.name));
}

TEST_F(LayoutTest, ScalesSizesAndWindowAtOneHundredFiftyPercent) {
    // 144 dpi is 150 %, so the window grows to 600x450 and every size scales with it: the inset
    // becomes 15, the top row 60 high, a 150 wide and ok 120 wide.
    headless::setSystemDpi(144);
    UiResources res(Files{{"stack.xml", kStack}});
    TestWindow w(res.get(), L"stack.xml");
    ASSERT_TRUE(w.open());
    UiDriver ui(w);
    EXPECT_EQ(w.native()->windowRect().width(), 600);
    EXPECT_EQ(w.native()->windowRect().height(), 450);
    EXPECT_EQ(ui.rect(L"top"), (Rect{15, 15, 585, 75}));
    EXPECT_EQ(ui.rect(L"a"), (Rect{15, 15, 165, 75}));
    EXPECT_EQ(ui.rect(L"ok").width(), 120);
}

TEST_F(LayoutTest, DpiChangeRelaysOutEveryWindow) {
    UiResources res(Files{{"stack.xml", kStack}});
    TestWindow one(res.get(), L"stack.xml");
    TestWindow two(res.get(), L"stack.xml");
    ASSERT_TRUE(one.open());
    ASSERT_TRUE(two.open());
    CPaintManagerUI::setAllDpi(192);
    // The client area stays; the controls inside double.
    EXPECT_EQ(UiDriver(one).rect(L"a"), (Rect{20, 20, 220, 100}));
    EXPECT_EQ(UiDriver(two).rect(L"a"), (Rect{20, 20, 220, 100}));
    // This is put back here because TearDown restores only the system DPI, not the DPI of each
    // window.
    CPaintManagerUI::setAllDpi(96);
}

TEST_F(LayoutTest, GalleryLayoutPlacesTitleBarPagesAndFloatingButtons) {
    UiResources res(Files{{"main.xml", layoutFixture("gallery.xml")}});
    TestWindow w(res.get(), L"XML_MAIN");
    ASSERT_TRUE(w.open());
    UiDriver ui(w);
    EXPECT_EQ(w.native()->windowRect().width(), 800);
    EXPECT_EQ(ui.rect(L"appbar"), (Rect{0, 0, 800, 30}));
    EXPECT_EQ(ui.rect(L"tab_switch"), (Rect{0, 30, 800, 599}));
    EXPECT_EQ(ui.rect(L"banner"), (Rect{0, 30, 260, 599}));
    EXPECT_EQ(ui.rect(L"sysbtns"), (Rect{730, 0, 800, 34}));
    EXPECT_EQ(ui.rect(L"minbtn"), (Rect{730, 0, 760, 30}));
    EXPECT_EQ(ui.rect(L"closebtn"), (Rect{766, 0, 796, 30}));
    // The settings page's button row is right-aligned at the bottom (the
    // name table's "btn_setup_cancel" is the installing page's).
    Control* settingsCancel = w.paintManager().findSubControlByName(ui.find(L"tab_panel_install_portList"), L"btn_setup_cancel");
    ASSERT_NE(settingsCancel, nullptr);
    EXPECT_EQ(settingsCancel->pos().right, 790);
    EXPECT_EQ(settingsCancel->pos().bottom, 40 + 130 + 8 + 350 + 8 + 30);
    // The name-table match, on the installing page, has an empty rectangle while tab 1 is not yet
    // selected.
    EXPECT_EQ(ui.rect(L"btn_setup_cancel"), Rect{});

    auto* tab = ui.find<TabLayout>(L"tab_switch");
    ASSERT_NE(tab, nullptr);
    // Selecting tab 1 lays out the installing page measured below.
    ASSERT_TRUE(tab->selectItem(1));
    EXPECT_EQ(ui.rect(L"wordedit_installInfo"), (Rect{20, 99, 780, 554}));
    EXPECT_EQ(ui.rect(L"hor_btn_h2"), (Rect{640, 561, 780, 591}));
    // Floating at the right of the title, centred vertically in its row.
    EXPECT_EQ(ui.rect(L"ani_gif_install"), (Rect{740, 45, 780, 85}));
}

TEST_F(LayoutTest, ListBodyScrollsWhenRowsRunLongerThanTheList) {
    UiResources res(Files{{"list.xml", R"(<Window size="200,200"><ListEx name="list" vscrollbar="true">
        <ListHeader height="24"><ListContainerHeaderItem text="Name" width="200"/></ListHeader></ListEx></Window>)"},
                     {"row.xml", layoutFixture("row_model.xml")}});
    TestWindow w(res.get(), L"list.xml");
    ASSERT_TRUE(w.open());
    UiDriver ui(w);
    auto* list = ui.find<ListEx>(L"list");
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < 20; ++i) list->add(DialogBuilder::create(L"row.xml", w.paintManager()));
    ASSERT_EQ(list->rowCount(), 20);
    (void)ui.rect(L"list");
    // Rows are 30 high and the body below the 24-pixel header is 176, so 20 rows scroll by 600 -
    // 176 = 424; the rect call above lays the list out first.
    EXPECT_EQ(list->body()->scrollRange().cy, 20 * 30 - 176);
    EXPECT_EQ(list->rowAt(0)->pos().top, 24);

    ASSERT_TRUE(ui.pickRow(L"list", 19));
    (void)ui.rect(L"list");
    // Picking the last row scrolls the body to its full range, so row 19's bottom meets the list's
    // at 200; the 192 row width below leaves 8 pixels for the bar.
    EXPECT_EQ(list->body()->scrollPos().y, 424);
    EXPECT_EQ(list->rowAt(19)->pos().bottom, 200);
    // The bar takes its width from the rows.
    EXPECT_EQ(list->rowAt(0)->pos().width(), 192);
}

TEST_F(LayoutTest, MinimumAndMaximumBoundFlexibleChildren) {
    UiResources res(Files{{"mm.xml", R"(<Window size="300,100"><HorizontalLayout>
        <Label name="small" maxWidth="50"/><Label name="rest"/><Label name="wide" minWidth="200"/>
        </HorizontalLayout></Window>)"}});
    TestWindow w(res.get(), L"mm.xml");
    ASSERT_TRUE(w.open());
    UiDriver ui(w);
    // Across 300 pixels, small is capped at 50, wide is held to at least 200, and rest gets what
    // is left: 300 - 50 - 200 = 50.
    EXPECT_EQ(ui.rect(L"small").width(), 50);
    EXPECT_EQ(ui.rect(L"wide").width(), 200);
    EXPECT_EQ(ui.rect(L"rest").width(), 50);
}

TEST_F(LayoutTest, AutoCalcWidthFollowsTheShownText) {
    UiResources res(Files{{"auto.xml", R"(<Window size="400,40"><HorizontalLayout>
        <Label name="l" text="ABCD" autocalcwidth="true" textpadding="2,0,2,0"/><Label name="rest"/>
        </HorizontalLayout></Window>)"}});
    TestWindow w(res.get(), L"auto.xml");
    ASSERT_TRUE(w.open());
    UiDriver ui(w);
    // Headless measuring: half the 12-pixel default font per narrow character.
    EXPECT_EQ(ui.rect(L"l").width(), 4 * 6 + 4);
    // Wide characters measure the full 12 pixels, so two give the same 28 as four narrow ones, and
    // rest still starts at 28.
    ui.find(L"l")->setText(L"表格");
    EXPECT_EQ(ui.rect(L"l").width(), 2 * 12 + 4);
    EXPECT_EQ(ui.rect(L"rest").left, 28);
}

}  // namespace
}  // namespace pos::tk::test
