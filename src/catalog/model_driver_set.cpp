#include "catalog/model_driver_set.h"

#include "base/text.h"

namespace pos {
namespace {

// "driver\c15\%s\%s.dll" with an architecture folder and a DLL base name.
std::wstring dllPath(const std::wstring& folder, const std::wstring& base) {
    return L"driver\\c15\\" + folder + L"\\" + base + L".dll";
}

std::vector<std::wstring> archDlls(const std::wstring& folder, const std::wstring& width) {
    return {dllPath(folder, L"PAGEPOS" + width + L"LABELUI_TY"), dllPath(folder, L"PAGEPOS" + width + L"LABELUNI_TY")};
}

ModelDriverSet makeSet(const std::wstring& width) {
    ModelDriverSet s;
    s.printerName = L"RX-POS" + width;
    s.driverName = L"RX-POS" + width;
    s.driverPath = L"PAGEPOS" + width + L"LABELUNI_TY.DLL";
    s.dataFile = L"RX-POS" + width + L".pcd";
    s.configFile = L"PAGEPOS" + width + L"LABELUI_TY.DLL";
    s.helpFile = L"RX-POS" + width + L".hlp";
    s.pathTemplate = L"driver\\c15\\%s\\%s";
    s.certificateFile = L"corvalen.cer";
    s.infName = L"RXPOS" + width + L".inf";
    s.toolFiles = {L"driver\\c15\\plotui.hlp",     L"driver\\c15\\mqlabel.pcd",     L"driver\\c15\\CVLABELNew.inf",
                   L"driver\\c15\\devcon32.exe",   L"driver\\c15\\devcon64.exe",    L"driver\\c15\\devconARM64.exe",
                   L"driver\\c15\\devconXP32.exe", L"driver\\c15\\mqtspl.cat"};
    s.packageFiles = {L"driver\\c15\\" + s.helpFile, L"driver\\c15\\" + s.dataFile};
    s.x86Files = archDlls(L"Driver32", width);
    s.x64Files = archDlls(L"Driver64", width);
    s.ia64Files = archDlls(L"IA64", width);
    s.arm64Files = archDlls(L"ARM64", width);
    for (const wchar_t* f : {L"UNIDRV.DLL", L"UNIDRV.HLP", L"UNIDRVUI.DLL", L"UNIRES.DLL", L"STDNAMES.GPD",
                             L"STDDTYPE.GDL", L"STDSCHEM.GDL", L"STDSCHMX.GDL"})
        s.commonFiles.push_back(std::wstring(L"driver\\c15\\%s\\") + f);
    s.archFolders = {L"Driver32", L"Driver64", L"IA64", L"ARM64"};
    return s;
}

}  // namespace

std::map<int, ModelDriverSet> buildModelDriverSets() {
    std::map<int, ModelDriverSet> sets;
    sets.emplace(6, makeSet(L"58"));
    sets.emplace(7, makeSet(L"80"));
    return sets;
}

const std::vector<std::wstring>& architectureFiles(const ModelDriverSet& set, std::uint16_t nativeArchitecture) {
    switch (nativeArchitecture) {
        case 0: return set.x86Files;
        case 6: return set.ia64Files;
        case 12: return set.arm64Files;
        default: return set.x64Files;
    }
}

}  // namespace pos
