// Loading and laying out a window layout of 150 controls (800 x 600) from the
// resource archive, and laying it out again after a resize. The baseline is
// reading the same layout's XML alone.
#include <benchmark/benchmark.h>

#include <string>

#include "toolkit/headless/headless_host.h"
#include "toolkit/layout/dialog_builder.h"
#include "formats/resources/resource_manager.h"
#include "formats/xml/xml_document.h"
#include "formats/zip_builder.h"

namespace {

using namespace pos::tk;

// Ten rows of thirteen controls (labels, buttons, options, edits, spacers)
// under a title bar and a tab layout: 147 controls in all.
std::string layout150() {
    std::string xml = R"(<Window size="800,600"><Font id="0" name="Tahoma" size="13" default="true"/>
<Style name="btn" value="bkcolor=&quot;#FF3b9fe1&quot; hotbkcolor=&quot;#FFb8cfe9&quot; borderround=&quot;10,10&quot;"/>
<VerticalLayout name="root"><HorizontalLayout height="30" bkcolor="#FF2a84d0"><Label name="title" text="mainTitle"/></HorizontalLayout>
<TabLayout name="tabs"><VerticalLayout inset="10,10,10,10" childpadding="4">)";
    for (int row = 0; row < 10; ++row) {
        xml += "<HorizontalLayout height=\"40\" childpadding=\"4\" childvalign=\"vcenter\">";
        for (int i = 0; i < 13; ++i) {
            const std::string n = std::to_string(row) + "_" + std::to_string(i);
            switch (i % 5) {
                case 0: xml += "<Label name=\"l" + n + "\" text=\"Label " + n + "\" autocalcwidth=\"true\"/>"; break;
                case 1: xml += "<Button name=\"b" + n + "\" text=\"Go\" style=\"btn\" minWidth=\"40\" height=\"30\"/>"; break;
                case 2: xml += "<Option name=\"o" + n + "\" text=\"On\" group=\"g" + std::to_string(row) + "\" width=\"40\"/>"; break;
                case 3: xml += "<Edit name=\"e" + n + "\" text=\"9100\" maxchar=\"6\" width=\"50\" height=\"26\"/>"; break;
                default: xml += "<Control/>"; break;
            }
        }
        xml += "</HorizontalLayout>";
    }
    xml += "</VerticalLayout><VerticalLayout/></TabLayout><Control height=\"1\"/></VerticalLayout></Window>";
    return xml;
}

struct Fixture {
    Fixture() : xml(layout150()) {
        test::ZipBuilder zip;
        zip.add("main.xml", xml);
        archive = zip.build().bytes;
        (void)resources.setResourceZip(archive);
    }
    std::string xml;
    std::vector<std::uint8_t> archive;
    ResourceManager resources;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_ParseLayoutXmlBaseline(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(parseXml(f.xml));
}
BENCHMARK(BM_ParseLayoutXmlBaseline)->Unit(benchmark::kMicrosecond);

void BM_LoadAndLayout150Controls(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        CPaintManagerUI manager(f.resources);
        HeadlessHost host(f.resources);
        manager.init(WindowHandle{}, &host);
        manager.attachRoot(DialogBuilder::create(L"main.xml", manager));
        manager.setClientSize(Size{800, 600});
        manager.layoutIfNeeded();
        benchmark::DoNotOptimize(manager.root());
    }
}
BENCHMARK(BM_LoadAndLayout150Controls)->Unit(benchmark::kMicrosecond);

void BM_RelayoutAfterResize(benchmark::State& state) {
    Fixture& f = fixture();
    CPaintManagerUI manager(f.resources);
    HeadlessHost host(f.resources);
    manager.init(WindowHandle{}, &host);
    manager.attachRoot(DialogBuilder::create(L"main.xml", manager));
    int width = 800;
    for (auto _ : state) {
        width = width == 800 ? 700 : 800;
        manager.setClientSize(Size{width, 600});
        manager.layoutIfNeeded();
    }
}
BENCHMARK(BM_RelayoutAfterResize)->Unit(benchmark::kMicrosecond);

}  // namespace
