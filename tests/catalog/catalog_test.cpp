#include <gtest/gtest.h>

#include "catalog/model_catalog.h"
#include "catalog/model_driver_set.h"

namespace pos {
namespace {

TEST(ModelCatalogTest, OffersOnlyThePosGroupWithTwoModels) {
    ModelCatalog catalog;
    catalog.build();
    catalog.build();
    catalog.build();  // building again replaces, never duplicates
    ASSERT_EQ(catalog.groups.size(), 1u);
    EXPECT_EQ(catalog.groups[0].nameId, L"model.printer.pos");
    EXPECT_EQ(catalog.models.size(), 10u);
    EXPECT_EQ(catalog.models.count(4) + catalog.models.count(5), 0u);
    const auto pos = catalog.modelsOfGroup(2);
    ASSERT_EQ(pos.size(), 2u);
    EXPECT_EQ(pos[0].modelId, 6);
    EXPECT_EQ(pos[0].nameId, L"model.printer.pos.58");
    EXPECT_EQ(pos[1].modelId, 7);
    EXPECT_EQ(pos[1].nameId, L"model.printer.pos.80");
    EXPECT_EQ(catalog.models.at(11).groupId, 3);
    EXPECT_EQ(catalog.models.at(11).nameId, L"model.printer.label.tspl");
}

TEST(ModelDriverSetTest, FiftyEightMillimetreSetField_by_field) {
    const auto sets = buildModelDriverSets();
    const ModelDriverSet& s = sets.at(6);
    EXPECT_EQ(s.printerName, L"RX-POS58");
    EXPECT_EQ(s.driverName, L"RX-POS58");
    EXPECT_EQ(s.driverPath, L"PAGEPOS58LABELUNI_TY.DLL");
    EXPECT_EQ(s.dataFile, L"RX-POS58.pcd");
    EXPECT_EQ(s.configFile, L"PAGEPOS58LABELUI_TY.DLL");
    EXPECT_EQ(s.helpFile, L"RX-POS58.hlp");
    EXPECT_EQ(s.certificateFile, L"corvalen.cer");
    EXPECT_EQ(s.infName, L"RXPOS58.inf");
    EXPECT_EQ(s.pathTemplate, L"driver\\c15\\%s\\%s");
    EXPECT_TRUE(s.preCopyFiles.empty() && s.postCopyFiles.empty() && s.monitorName.empty() && s.monitorDll.empty());
    EXPECT_EQ(s.packageFiles, (std::vector<std::wstring>{L"driver\\c15\\RX-POS58.hlp", L"driver\\c15\\RX-POS58.pcd"}));
    EXPECT_EQ(s.x86Files, (std::vector<std::wstring>{L"driver\\c15\\Driver32\\PAGEPOS58LABELUI_TY.dll",
                                                     L"driver\\c15\\Driver32\\PAGEPOS58LABELUNI_TY.dll"}));
    EXPECT_EQ(s.arm64Files[1], L"driver\\c15\\ARM64\\PAGEPOS58LABELUNI_TY.dll");
    EXPECT_EQ(s.toolFiles.front(), L"driver\\c15\\plotui.hlp");
    EXPECT_EQ(s.toolFiles.back(), L"driver\\c15\\mqtspl.cat");
    EXPECT_EQ(s.toolFiles.size(), 8u);
    EXPECT_EQ(s.commonFiles.size(), 8u);
    EXPECT_EQ(s.commonFiles[0], L"driver\\c15\\%s\\UNIDRV.DLL");
    EXPECT_EQ(s.archFolders, (std::vector<std::wstring>{L"Driver32", L"Driver64", L"IA64", L"ARM64"}));
}

TEST(ModelDriverSetTest, EightyMillimetreSetDiffersOnlyByWidth) {
    const auto sets = buildModelDriverSets();
    const ModelDriverSet& s = sets.at(7);
    EXPECT_EQ(s.printerName, L"RX-POS80");
    EXPECT_EQ(s.infName, L"RXPOS80.inf");
    EXPECT_EQ(s.x64Files[0], L"driver\\c15\\Driver64\\PAGEPOS80LABELUI_TY.dll");
    EXPECT_EQ(s.ia64Files[1], L"driver\\c15\\IA64\\PAGEPOS80LABELUNI_TY.dll");
    EXPECT_EQ(s.toolFiles, sets.at(6).toolFiles);
}

TEST(ModelDriverSetTest, NativeArchitectureChoosesTheDllFolder) {
    const auto set = buildModelDriverSets().at(6);
    const std::pair<std::uint16_t, const wchar_t*> cases[] = {
        {0, L"Driver32"}, {9, L"Driver64"}, {6, L"IA64"}, {12, L"ARM64"}, {5, L"Driver64"}, {0xFFFF, L"Driver64"}};
    for (const auto& [arch, folder] : cases)
        EXPECT_NE(architectureFiles(set, arch)[0].find(std::wstring(L"\\") + folder + L"\\"), std::wstring::npos)
            << arch;
}

}  // namespace
}  // namespace pos
