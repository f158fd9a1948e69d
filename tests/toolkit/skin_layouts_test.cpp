// The shipped skin as the program opens it: every layout of the packed
// resource archive builds, carries the controls the windows look up, names
// only pictures the archive holds (plain and double size), lines its list
// rows up with their header's columns, and starts keyboard focus on the page
// rather than on the caption buttons.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>

#include "toolkit/controls/container.h"
#include "toolkit/controls/list.h"
#include "toolkit/headless/headless_native_window.h"
#include "toolkit/layout/dialog_builder.h"
#include "toolkit/ui_fixture.h"

namespace pos::tk::test {
namespace {

// Reads the whole archive at the path the build defines as POS_PACKED_SKIN_ZIP. If the file cannot
// be opened the stream yields nothing and the vector comes back empty, which SetUp reports as a
// failure naming the path.
std::vector<std::uint8_t> packedSkin() {
    std::ifstream in(POS_PACKED_SKIN_ZIP, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies an archive file into a narrow string byte for byte. A missing file gives an empty string,
// so the picture test's empty check catches both absent and empty layouts.
std::string text(const std::optional<std::vector<std::uint8_t>>& bytes) {
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// Widens by copying each char into a wchar_t, which suits the ASCII file and control names used
// here; it does no UTF-8 decoding.
std::wstring wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// Width and height of a PNG (IHDR) or GIF (logical screen) file.
std::pair<int, int> pictureSize(const std::vector<std::uint8_t>& b) {
    // The size check guarantees that index 23 is readable. Width and height are big-endian 32-bit
    // values at offsets 16 and 20, inside the IHDR chunk. Example: bytes 00 00 01 E0 at offsets
    // 16..19 give a width of 480.
    if (b.size() > 24 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G')
        return {(b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19], (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23]};
    // GIF stores width and height as little-endian 16-bit values at offsets 6 and 8; bytes 20 01
    // give 288. Any other format yields {0, 0}, which fails the width check in the picture test.
    if (b.size() > 10 && b[0] == 'G' && b[1] == 'I' && b[2] == 'F') return {b[6] | (b[7] << 8), b[8] | (b[9] << 8)};
    return {0, 0};
}

class SkinWindow : public TestWindow {
public:
    using TestWindow::TestWindow;
};

struct LayoutNames {
    const wchar_t* layout;
    std::vector<const wchar_t*> names;
};

// Keys are what each window returns as its skin file. XML_MAIN and XML_MSG are ids resolved
// through res.xml, and the rest are archive file names. The table is a function-local static, so
// it is built once and the returned reference stays valid.
const std::vector<LayoutNames>& windowLayouts() {
    static const std::vector<LayoutNames> table{
        {L"XML_MAIN",
         {L"root", L"title_lb", L"minbtn", L"closebtn", L"tab_switch", L"tab_panel_install_portList",
          L"tab_panel_install_installing", L"lab_cpuname", L"lab_architecture", L"lab_sysversion", L"lab_sysbuild",
          L"install_hor_model_parent", L"listex_install_modelchild", L"btn_print_self", L"btn_print_test",
          L"cbox_port_list", L"btn_configure_port", L"option_delete_olddriver", L"option_selected_defaultPrinter",
          L"btn_addport_net", L"btn_addport_blue", L"btn_checked_usbport", L"btn_start_install", L"btn_setup_cancel",
          L"ani_gif_install", L"wordedit_installInfo", L"hor_btn_h1", L"hor_btn_h2", L"btn_setup_properties",
          L"btn_setup_testpage"}},
        {L"XML_MSG", {L"MessageTitle", L"MessageText", L"closebtn", L"confirm_btn", L"cancel_btn"}},
        {L"pop_add_netport.xml",
         {L"closebtn", L"edit_portname", L"edit_portaddr", L"edit_portnumber", L"btn_port_add", L"btn_port_testconnect",
          L"btn_port_cancel"}},
        {L"pop_search_ble.xml",
         {L"closebtn", L"listex_show_ble", L"edit_pin", L"btn_search", L"btn_connect_spp", L"wordedit_selinfo"}},
        {L"pop_show_info.xml", {L"closebtn", L"wordedit_showInfo"}},
        {L"pop_showusb.xml",
         {L"closebtn", L"listex_install_show_usb", L"option_filter_usb", L"btn_search_usb", L"btn_selected_usb",
          L"btn_cancel"}},
    };
    return table;
}

class SkinLayoutsTest : public ::testing::Test {
protected:
    // The order is required: the archive must be set before res.xml and the language file can be
    // read from it. A failed ASSERT here stops the test before its body runs.
    void SetUp() override {
        archive_ = packedSkin();
        ASSERT_FALSE(archive_.empty()) << POS_PACKED_SKIN_ZIP;
        ASSERT_TRUE(res_.setResourceZip(archive_));
        ASSERT_TRUE(res_.loadResourceMap(L"res.xml"));
        ASSERT_TRUE(res_.loadLanguage(L"lan_en.xml"));
        // The main window comes first: the popups use its shared styles.
        main_ = std::make_unique<SkinWindow>(res_, L"XML_MAIN");
        ASSERT_TRUE(main_->open());
    }
    // Restores the default DPI after the one test that changes it, so later tests start from 96.
    void TearDown() override { headless::setSystemDpi(96); }

    std::vector<std::uint8_t> archive_;
    ResourceManager res_;
    // Members are destroyed in reverse order, so main_ goes first, while the resource manager and
    // archive bytes it reads from still exist.
    std::unique_ptr<SkinWindow> main_;
};

TEST_F(SkinLayoutsTest, EveryWindowLayoutHasTheControlsItsWindowLooksUp) {
    for (const auto& [layout, names] : windowLayouts()) {
        SkinWindow w(res_, layout);
        // Each layout opens as a window owned by the main window, as the popups are in use.
        ASSERT_TRUE(w.open(main_->handle())) << layout;
        UiDriver ui(w);
        for (const wchar_t* name : names) EXPECT_NE(ui.find(name), nullptr) << layout << ": " << name;
        w.close(0);
        // Pumping lets the close pass through the message queue before w is destroyed at the end
        // of the iteration.
        ui.pump();
    }
}

TEST_F(SkinLayoutsTest, TheInstallingPageOwnsTheRowAndButtonsRegisteredLast) {
    UiDriver ui(*main_);
    Control* page = ui.find(L"tab_panel_install_installing");
    for (const wchar_t* name : {L"hor_btn_h2", L"btn_setup_cancel"}) {
        Control* c = ui.find(name);
        ASSERT_NE(c, nullptr) << name;
        while (c && c != page) c = c->parent();
        EXPECT_EQ(c, page) << name;
    }
    // The printer-buttons row starts hidden; only the cancel row shows while installing.
    EXPECT_FALSE(ui.find(L"hor_btn_h1")->isVisible());
}

TEST_F(SkinLayoutsTest, RowTemplatesCarryTheLabelsTheListsFill) {
    const std::pair<const wchar_t*, std::vector<const wchar_t*>> rows[] = {
        {L"listitemex_model.xml", {L"label1", L"label2", L"label3", L"label4", L"label5", L"label6"}},
        {L"listitemex_blue.xml", {L"label1", L"label2"}},
        {L"listitemex.xml", {L"option_item", L"label1", L"label2", L"label3"}},
    };
    CPaintManagerUI& m = main_->paintManager();
    for (const auto& [file, labels] : rows) {
        // Row templates are built with the main window's paint manager, as the gallery does with
        // each window's own manager.
        std::unique_ptr<Control> row = DialogBuilder::create(file, m);
        ASSERT_NE(row, nullptr) << file;
        EXPECT_EQ(row->className(), L"ListContainerElement") << file;
        // Labels are looked up under the row alone, not across the whole window.
        for (const wchar_t* label : labels) EXPECT_NE(m.findSubControlByName(row.get(), label), nullptr) << file << ": " << label;
    }
}

TEST_F(SkinLayoutsTest, ListRowsEndTheirCellsWhereTheHeaderColumnsEnd) {
    // Header and row template are separate files: a column widened in one
    // and not the other puts a cell's text under the wrong heading.
    struct Case {
        const wchar_t* layout;
        const wchar_t* list;
        const wchar_t* row;
        std::vector<const wchar_t*> cells;  // the cell ending each column but the last
    } cases[] = {
        {L"pop_showusb.xml", L"listex_install_show_usb", L"listitemex.xml", {L"label1", L"label2"}},
        {L"pop_search_ble.xml", L"listex_show_ble", L"listitemex_blue.xml", {L"label1"}},
    };
    // The same checks run at 96 and at 144 dpi (1.5 times). A width that rounds differently once
    // scaled would then split a cell from its heading by a pixel.
    for (const int dpi : {96, 144}) {
        headless::setSystemDpi(dpi);
        for (const Case& c : cases) {
            SkinWindow w(res_, c.layout);
            ASSERT_TRUE(w.open(main_->handle())) << c.layout;
            UiDriver ui(w);
            auto* list = ui.find<ListEx>(c.list);
            ASSERT_NE(list, nullptr) << c.layout;
            // The list takes ownership of the built row and hands back a raw pointer, which is
            // null if the template did not build.
            Control* row = list->add(DialogBuilder::create(c.row, w.paintManager()));
            ASSERT_NE(row, nullptr) << c.row;
            (void)ui.rect(c.list);
            ListHeader* header = list->header();
            ASSERT_NE(header, nullptr) << c.layout;
            // The header must have more columns than the listed cells, since the last column's end
            // is not compared. The USB row lists two cells, so its header needs at least three
            // columns.
            ASSERT_GT(header->count(), static_cast<int>(c.cells.size())) << c.layout;
            for (std::size_t i = 0; i < c.cells.size(); ++i) {
                Control* cell = w.paintManager().findSubControlByName(row, c.cells[i]);
                ASSERT_NE(cell, nullptr) << c.row << ": " << c.cells[i];
                // Only right edges are compared. The column number in the message is 1-based.
                EXPECT_EQ(cell->pos().right, header->itemAt(static_cast<int>(i))->pos().right)
                    << c.layout << " at " << dpi << " dpi, column " << i + 1;
            }
            w.close(0);
            ui.pump();
        }
    }
}

TEST_F(SkinLayoutsTest, EveryPictureALayoutNamesIsPackedAtBothSizes) {
    // Image clauses: file='x' inside style values, or a bare path as the value.
    const std::regex clause(R"(file='([^']+)')"), bare(R"(="([A-Za-z0-9_/]+\.(png|gif))\")");
    int pictures = 0;
    for (const char* layout : {"main.xml", "msg.xml", "pop_add_netport.xml", "pop_search_ble.xml", "pop_show_info.xml",
                               "pop_showusb.xml", "listitemex_model.xml", "listitemex_blue.xml", "listitemex.xml"}) {
        // The main and message layouts are read here by file name, not by the ids used to open
        // windows.
        const std::string xml = text(res_.readFile(wide(layout)));
        ASSERT_FALSE(xml.empty()) << layout;
        // A path named in several places is checked and counted once per occurrence.
        for (const std::regex* re : {&clause, &bare})
            for (auto it = std::sregex_iterator(xml.begin(), xml.end(), *re); it != std::sregex_iterator(); ++it) {
                const std::string path = (*it)[1];
                const auto dot = path.rfind('.');
                const auto plain = res_.readFile(wide(path));
                const auto twice = res_.readFile(wide(path.substr(0, dot) + "@2x" + path.substr(dot)));
                ASSERT_TRUE(plain && twice) << layout << ": " << path;
                const auto [w, h] = pictureSize(*plain);
                EXPECT_GT(w, 0) << path;
                // The double-size picture must be exactly twice as large in both directions: a
                // 16x16 picture needs a 32x32 one.
                EXPECT_EQ(pictureSize(*twice), std::make_pair(2 * w, 2 * h)) << path;
                ++pictures;
            }
    }
    // Guards against patterns that match nothing, which would leave the loop passing with nothing
    // checked.
    EXPECT_GT(pictures, 0);
}

TEST_F(SkinLayoutsTest, TabStartsOnThePageNotOnTheCaptionButtons) {
    const std::pair<const wchar_t*, const wchar_t*> firsts[] = {
        {L"XML_MAIN", L"btn_print_self"}, {L"XML_MSG", L"confirm_btn"}, {L"pop_add_netport.xml", L"edit_portname"}};
    for (const auto& [layout, first] : firsts) {
        SkinWindow w(res_, layout);
        ASSERT_TRUE(w.open(main_->handle())) << layout;
        UiDriver ui(w);
        // 0x09 is the Tab key code. The first press lands on the page's first control, not on the
        // caption buttons.
        ui.pressKey(0x09);
        EXPECT_EQ(w.paintManager().focused(), ui.find(first)) << layout;
        // Backwards from the first control the caption's close button follows.
        ui.pressKey(0x09, true);
        // The close button therefore sits last in the tab cycle, reached only after the page's
        // controls.
        EXPECT_EQ(w.paintManager().focused(), ui.find(L"closebtn")) << layout;
        w.close(0);
        ui.pump();
    }
}

}  // namespace
}  // namespace pos::tk::test
