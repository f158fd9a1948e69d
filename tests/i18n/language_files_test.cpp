/*
 * Checks the two skin language files against an inventory of text ids kept in test data, and
 * checks the text table that loads them. readInventory parses that inventory, where a trailing "
 * cn-only" marks an id that only the Chinese file carries. idsOf lists a file's Text ids through
 * the XML parser, and loadFile feeds a file to a ResourceManager. The tests compare id sets,
 * duplicates, exact English texts and %s placeholder counts between the languages. They then check
 * the table's merging rules: a later load replaces only the ids it names, and a broken file is
 * refused without changing what is already loaded.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "base/text.h"
#include "support/skin_files.h"
#include "formats/resources/resource_manager.h"
#include "formats/xml/xml_document.h"

namespace pos {
namespace {

struct IdInventory {
    std::set<std::wstring> all;
    std::set<std::wstring> chineseOnly;
};

IdInventory readInventory() {
    IdInventory inv;
    std::istringstream lines(test::readTextFile(test::testDataPath("text_ids.txt")));
    std::string line;
    while (std::getline(lines, line)) {
        // Blank lines and lines starting with '#' carry no id.
        if (line.empty() || line[0] == '#') continue;
        // The 8 is the length of " cn-only". Requiring more than 8 characters keeps a line made
        // only of the suffix from becoming an empty cn-only id. For example, "tip.x cn-only" gives
        // the id "tip.x" and marks it Chinese-only.
        const bool cnOnly = line.size() > 8 && line.compare(line.size() - 8, 8, " cn-only") == 0;
        const std::wstring id = utf8ToWide(cnOnly ? line.substr(0, line.size() - 8) : line);
        inv.all.insert(id);
        if (cnOnly) inv.chineseOnly.insert(id);
    }
    return inv;
}

// Every id of a language file, in document order (duplicates kept).
std::vector<std::wstring> idsOf(const std::string& file) {
    const auto doc = tk::parseXml(test::readSkinFile(file));
    EXPECT_TRUE(doc.ok) << file;
    std::vector<std::wstring> ids;
    for (const auto& e : doc.root.children)
        if (e.is(L"Text")) ids.push_back(e.attributeOr(L"id", L""));
    return ids;
}

std::wstring loadFile(tk::ResourceManager& r, const std::string& file) {
    const std::wstring xml = utf8ToWide(test::readSkinFile(file));
    EXPECT_TRUE(r.loadLanguage(xml)) << file;
    return xml;
}

TEST(LanguageFilesTest, EachFileCarriesEveryIdOfTheInventory) {
    const IdInventory inv = readInventory();
    ASSERT_FALSE(inv.all.empty());
    const auto en = idsOf("lan_en.xml");
    const auto cn = idsOf("lan_cn.xml");
    const std::set<std::wstring> enIds(en.begin(), en.end()), cnIds(cn.begin(), cn.end());
    // The English file must hold exactly the ids not marked cn-only, checked by count here and id
    // by id below. The Chinese file must hold every inventory id.
    EXPECT_EQ(enIds.size(), inv.all.size() - inv.chineseOnly.size());
    EXPECT_EQ(cnIds, inv.all);
    for (const auto& id : inv.all) EXPECT_EQ(enIds.count(id), inv.chineseOnly.count(id) ? 0u : 1u) << wideToUtf8(id);
}

TEST(LanguageFilesTest, NoIdIsGivenTwiceButTheEnglishAddPortTitle) {
    for (const char* file : {"lan_en.xml", "lan_cn.xml"}) {
        std::map<std::wstring, int> seen;
        // Occurrences are counted per id. Only addport.title in the English file is exempt from
        // having to appear exactly once.
        for (const auto& id : idsOf(file)) ++seen[id];
        for (const auto& [id, n] : seen)
            if (!(id == L"addport.title" && std::string_view(file) == "lan_en.xml")) EXPECT_EQ(n, 1) << file << " " << wideToUtf8(id);
    }
}

TEST(LanguageFilesTest, EnglishFileNamesAddPortTwiceAndTheLaterWins) {
    const auto en = idsOf("lan_en.xml");
    EXPECT_EQ(std::count(en.begin(), en.end(), L"addport.title"), 2);
    tk::ResourceManager r;
    loadFile(r, "lan_en.xml");
    // The English file lists addport.title twice, and loading it must leave the second value in
    // the table.
    EXPECT_EQ(r.getText(L"addport.title"), L"Add Port");
}

TEST(LanguageFilesTest, QuotedEnglishTextsAreExact) {
    tk::ResourceManager r;
    loadFile(r, "lan_en.xml");
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"tip.yes", L"Yes"},
        {L"tip.driverinstallinfo", L"Printer installation information:"},
        {L"tip.drivernameis", L"Driver name:%s"},
        {L"tip.readdriverdirfail", L"Failed to read driver file directory:%s"},
        {L"tip.installdriverfail2", L"Installation failed "},
        {L"tip.installprintersuccess", L"Successfully installed printer"},
        {L"tip.tryinstallagain", L"Try installing the driver again"},
        {L"mainTitle", L"POS Printer Driver Install"},
        {L"model.printer.pos", L"POS Printers"},
        {L"model.printer.pos.58", L"58mm Series printer"},
        {L"model.printer.label.tspl", L"Universal Label Printer"},
    };
    // Texts are compared whole, so the trailing space of tip.installdriverfail2 and the unexpanded
    // %s placeholders must match exactly.
    for (const auto& [id, text] : cases) EXPECT_EQ(r.getText(id), text) << wideToUtf8(id);
}

TEST(LanguageFilesTest, ChineseTextsKeepTheEnglishPlaceholders) {
    tk::ResourceManager en, cn;
    loadFile(en, "lan_en.xml");
    loadFile(cn, "lan_cn.xml");
    for (const auto& id : readInventory().all) {
        const auto count = [](const std::wstring& s) {
            size_t n = 0;
            // Counts non-overlapping "%s" by resuming the search two characters past each hit; for
            // example, "%s and %s" gives 2.
            for (size_t p = s.find(L"%s"); p != std::wstring::npos; p = s.find(L"%s", p + 2)) ++n;
            return n;
        };
        // Ids that English lacks (the cn-only ones) are skipped. For the others, the Chinese text
        // must have as many %s as the English one.
        if (!en.hasText(id)) continue;
        EXPECT_EQ(count(en.getText(id)), count(cn.getText(id))) << wideToUtf8(id);
        // getText hands back the id itself for an unknown id, so this proves the Chinese file
        // really defines the text.
        EXPECT_NE(cn.getText(id), id);
    }
}

TEST(TextTableTest, LoadingKeepsIdsTheNewFileLacksAndRefusesBrokenFiles) {
    tk::ResourceManager r;
    EXPECT_EQ(r.getText(nullptr), L"");
    // An unknown id comes back unchanged, and a null id gives an empty string.
    EXPECT_EQ(r.getText(L"tip.yes"), L"tip.yes");
    ASSERT_TRUE(r.loadLanguage(L"<Res><Text id=\"a\" value=\"A1\"/><Text id=\"b\" value=\"B1\"/></Res>"));
    // Case-blind element and attribute names, attribute order free, comments
    // and unknown elements ignored, incomplete Text elements skipped.
    ASSERT_TRUE(r.loadLanguage(L"<RES><!-- c --><TEXT VALUE=\"A2\" ID=\"a\"/><Other id=\"c\" value=\"C\"/>"
                               L"<Text id=\"d\"/></RES>"));
    EXPECT_EQ(r.getText(L"a"), L"A2");
    EXPECT_EQ(r.getText(L"b"), L"B1");
    // "c" sat in an unknown element and "d" had no value, so neither was loaded and both give back
    // their id. "b" survives from the first load because the second file did not name it.
    EXPECT_EQ(r.getText(L"c"), L"c");
    EXPECT_EQ(r.getText(L"d"), L"d");

    // Covers an unclosed element, an unterminated attribute quote, a file name passed instead of
    // XML text, and a lone "<".
    const wchar_t* broken[] = {L"<Res><Text id=\"a\" value=\"X\"></Res>", L"<Res><Text id=\"a\" value=\"X/></Res>",
                               L"lan_missing.xml", L"<"};
    for (const wchar_t* b : broken) {
        EXPECT_FALSE(r.loadLanguage(b));
        // A refused load applies none of its texts, so "a" keeps the value from the last good
        // load.
        EXPECT_EQ(r.getText(L"a"), L"A2");
    }
}

}  // namespace
}  // namespace pos
