// A test print whose printer is asked afterwards: the send job reads the
// answer back and names the one sentence that tells it, in the user's
// language; the bytes leaving the port are no success on their own.
#include <gtest/gtest.h>

#include <cwchar>

#include "base/text.h"
#include "output/port_send_job.h"
#include "platform/sim/scenario_file.h"
#include "platform/sim/sim_machine.h"
#include "support/skin_files.h"
#include "formats/resources/resource_manager.h"

namespace pos {
namespace {

// Fixture: a simulated machine whose ports come from an inline scenario; per device, the status,
// answer delay or stall decides what the job meets, e.g. COM4 answers only after 2400 ms, past the
// 2-second limit its sentence names, and LPT2 stalls so its write fails.
class StatusSendJobTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::wstring error;
        ASSERT_TRUE(sim::loadScenario(machine,
                                      R"(<machine><ports>
                                           <device path="\\?\usb#ready"/>
                                           <device path="\\?\usb#cover" status="cover-open"/>
                                           <device path="\\.\COM3" status="paper-end"/>
                                           <device path="\\.\COM4" status="ready" answerdelay="2400"/>
                                           <device path="\\.\COM5" status="silent"/>
                                           <device path="\\?\usb#garbage" status="garbage"/>
                                           <device path="LPT1:"/>
                                           <device path="LPT2:" stall="true"/>
                                         </ports></machine>)",
                                      ".", error))
            << wideToUtf8(error);
    }

    // Runs a job in a language and returns the sentence its outcome names.
    struct Run {
        // The outcome's succeeded(): false for a bad printer state even when every byte was
        // written.
        bool ok;
        // Holds zero or one entry, so a run whose outcome names no text shows up as empty.
        std::vector<std::wstring> shown;  // the sentence told, when one is
        std::wstring record;  // what the support report says of the print
    };
    // Loads the language file anew for each run, so one fixture checks both languages; the port's
    // name and address are set to the same string.
    Run run(const char* languageFile, PortKind kind, const std::wstring& address, StatusQuery query) {
        tk::ResourceManager resources;
        EXPECT_TRUE(resources.loadLanguage(utf8ToWide(test::readSkinFile(languageFile))));
        const auto text = [&resources](std::wstring_view id) { return resources.getText(id); };
        PortEntry port;
        port.kind = kind;
        port.name = port.address = address;
        // The empty third member gives no network resolver, so only the simulated device roads are
        // used here.
        const PortOutput output{machine.platform().deviceIo, machine.platform().sockets, {}};
        // The record is shared with the job, which writes its report line into it; the test reads
        // it only after RunPortSendJob has returned.
        auto record = std::make_shared<TestPrintRecord>();
        // Called directly on this thread: the outcome, including any status readback, is complete
        // when it returns.
        const PortSendOutcome outcome =
            RunPortSendJob(PortSendJob{port, {0x1B, 0x40, 0x00}, query, record, LoadStatusTexts(text)}, output);
        std::vector<std::wstring> shown;
        if (!outcome.textId.empty()) shown.push_back(outcomeSentence(outcome, text));
        return Run{outcome.succeeded(), shown, record->get()};
    }

    sim::SimMachine machine;
};

// Each case pairs a printer's answer with the one sentence that tells it; cover-open and paper-end
// fail although their writes went through, while the parallel port succeeds with nothing asked.
TEST_F(StatusSendJobTest, OneBoxTellsWhatThePrinterAnsweredInEitherLanguage) {
    const struct {
        const char* file;
        PortKind kind;
        const wchar_t* address;
        StatusQuery query;
        bool ok;
        const wchar_t* text;
    } cases[] = {
        {"lan_en.xml", PortKind::Usb, L"\\\\?\\usb#ready", StatusQuery::EscPos, true,
         L"The printer answered: ready."},
        {"lan_en.xml", PortKind::Usb, L"\\\\?\\usb#cover", StatusQuery::EscPos, false,
         L"The printer answered: the cover is open."},
        {"lan_en.xml", PortKind::Serial, L"COM3:", StatusQuery::EscPos, false,
         L"The printer answered: the paper has run out."},
        {"lan_en.xml", PortKind::Serial, L"COM4:", StatusQuery::EscPos, false,
         L"The printer did not answer within 2 seconds: check power, cable and port."},
        {"lan_en.xml", PortKind::Usb, L"\\\\?\\usb#garbage", StatusQuery::Tspl, false,
         L"The printer's answer was not a status: check the port and the printer model."},
        {"lan_en.xml", PortKind::Parallel, L"LPT1:", StatusQuery::Tspl, true,
         L"The data was sent. A parallel port cannot report the printer's state."},
        {"lan_cn.xml", PortKind::Usb, L"\\\\?\\usb#ready", StatusQuery::EscPos, true, L"打印机应答：就绪。"},
        {"lan_cn.xml", PortKind::Usb, L"\\\\?\\usb#cover", StatusQuery::EscPos, false, L"打印机应答：上盖已打开。"},
        {"lan_cn.xml", PortKind::Serial, L"COM5:", StatusQuery::EscPos, false,
         L"打印机在2秒内没有应答：请检查电源、数据线和端口。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + wideToUtf8(c.address));
        const Run r = run(c.file, c.kind, c.address, c.query);
        EXPECT_EQ(r.ok, c.ok);
        ASSERT_EQ(r.shown.size(), 1u);
        EXPECT_EQ(r.shown[0], c.text);
        // The report line ends with the very sentence shown, so box and report agree; it starts
        // with "port " (5 characters) and the address, e.g. 10 characters for COM3:.
        EXPECT_EQ(r.record.substr(r.record.size() - r.shown[0].size()), r.shown[0]);
        EXPECT_EQ(r.record.substr(0, 5 + std::wcslen(c.address)), L"port " + std::wstring(c.address));
    }
}

TEST_F(StatusSendJobTest, FailedWriteShowsOnlyTheWriteFailureAndAsksNothing) {
    const Run r = run("lan_en.xml", PortKind::Parallel, L"LPT2:", StatusQuery::EscPos);
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.shown.size(), 1u);
    // After a failed write the only sentence is the write failure, never a status sentence.
    EXPECT_EQ(r.shown[0], L"Write data failed. Please check if the port is correct!");
    EXPECT_EQ(r.record, L"port LPT2: - the bytes could not be sent");
    // A job without a status request shows nothing after a good write.
    const Run quiet = run("lan_en.xml", PortKind::Usb, L"\\\\?\\usb#cover", StatusQuery::None);
    EXPECT_TRUE(quiet.ok);
    EXPECT_TRUE(quiet.shown.empty());
    EXPECT_EQ(quiet.record, L"port \\\\?\\usb#cover - sent; the model has no status request");
    // No read-write open of the device: without a status request the readback never starts.
    EXPECT_EQ(machine.deviceIo.find(L"\\\\?\\usb#cover")->readWriteOpens, 0);
}

}  // namespace
}  // namespace pos
