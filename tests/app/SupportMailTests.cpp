/*
 * Checks the support mail from its parts to the finished link: the body text, its percent-encoded
 * mailto URL, and the lines describing phone, computer and system. The computer and system readers
 * take a root folder, so the tests lay out small trees in a temporary folder instead of reading
 * the real machine. The phone line comes from a device viewer model run over fake Apple platforms
 * and a hand-driven executor.
 */
#include "app/SupportMail.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

#include <QUrl>
#include <QUrlQuery>

#include "device/apple/AppleDevicePlatform.h"
#include "device/apple/FakeApplePlatforms.h"
#include "device/viewer/DeviceViewerModel.h"
#include "device/viewer/DeviceViewerTestSupport.h"
#include "platform/TemporaryFolder.h"
#include "platform/core/InMemorySettingsStore.h"
#include "platform/core/ManualExecutor.h"
#include "services/AnalyticsService.h"

namespace mirovan {
namespace {

// Creates the parent folders first because an ofstream does not. Binary mode keeps line endings as
// given, and the temporary stream closes at the end of the statement, so the file is complete
// before it is read.
void write(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

TEST(SupportMailTest, TheBugReportBodyIsTheFormThenTheFourDiagnosticLines) {
    const SupportDiagnostics diagnostics{"1.4", "1.4", "Debian GNU/Linux 12 (bookworm), Linux 6.1.0", "ThinkPad X1",
                                         "Android, Pixel 8"};
    EXPECT_EQ(supportMailBody(SupportMailKind::bugReport, diagnostics),
              "What happened:\n\n\nWhat you expected:\n\n\nSteps to reproduce:\n\n\n--\nMirovan 1.4 (1.4)\n"
              "Debian GNU/Linux 12 (bookworm), Linux 6.1.0\nThinkPad X1\nPhone: Android, Pixel 8");
    // Feedback has no form, and empty diagnostics drop their lines instead of leaving blank ones;
    // only the two missing versions still show, as "?".
    EXPECT_EQ(supportMailBody(SupportMailKind::feedback, SupportDiagnostics{}), "\n\n--\nMirovan ? (?)");
}

TEST(SupportMailTest, EveryReservedCharacterOfTheBodyIsEncodedSoItReadsBackExactly) {
    SupportDiagnostics diagnostics;
    diagnostics.computer = "A+B & C=D #1 ?x 100% \"q\" Ä";
    const std::string url = supportMailURL(SupportMailKind::bugReport, diagnostics);
    EXPECT_TRUE(url.starts_with("mailto:support@mirovan.app?subject=Mirovan%20bug%20report&body=What%20happened%3A"))
        << url;
    EXPECT_EQ(url.find('+'), std::string::npos);
    EXPECT_EQ(url.find(' '), std::string::npos);
    // A mail program splits the query at "&" and turns "+" into a space; ours must survive both.
    const QUrlQuery query(QUrl(QString::fromStdString(url)).query(QUrl::FullyEncoded));
    QString body = query.queryItemValue("body", QUrl::FullyDecoded);
    EXPECT_EQ(body.toStdString(), supportMailBody(SupportMailKind::bugReport, diagnostics));
    // Subject and body: a raw "&" from the computer name would split off a third item.
    EXPECT_EQ(query.queryItems().size(), 2);
}

TEST(SupportMailTest, ThePhoneLineNamesAnIPhoneByHowItIsShown) {
    ManualExecutor main;
    InMemorySettingsStore settings;
    AnalyticsService analytics{settings, nullptr};
    auto platform = std::make_shared<AppleDevicePlatform>();
    platform->mirroring = std::make_shared<test::FakeMirroringPlatform>();
    auto cabled = std::make_shared<test::FakeCabledPlatform>();
    cabled->devices = {{"p1", "iOS Device", "Ann's iPhone"}};
    platform->cabled = cabled;
    DeviceViewerModel::Services services = apptest::deviceWithoutADB(main, settings, analytics);
    services.apple = platform;
    DeviceViewerModel device(services);
    // The cabled phone is already listed by the fake, so being listed does not count as connected.
    EXPECT_EQ(phoneSummary(device), "None connected");
    const auto shows = [&](const std::string& summary) {
        // The flows also wait on the device viewer's own threads, in real time.
        for (int turn = 0; turn < 200 && phoneSummary(device) != summary; ++turn) {
            main.runUntil([&] { return phoneSummary(device) == summary; }, std::chrono::milliseconds(20));
            main.advance(Seconds(0.1));
        }
        // Returns the last summary even when the turns run out, so a failure prints what was
        // shown.
        return phoneSummary(device);
    };
    device.connectMirroring();
    EXPECT_EQ(shows("iPhone, Mirroring"), "iPhone, Mirroring");
    device.connectIPhone();
    EXPECT_EQ(shows("iPhone, cable"), "iPhone, cable");
}

TEST(SupportMailTest, TheModelNameIsCleanedCappedAndFallsBackToTheDeviceTree) {
    using namespace std::string_literals;
    // The s suffix keeps the NUL in the string; a plain literal would be cut there and the case
    // would test nothing. "\xfe" and "Box" are separate literals because B is a hex digit and
    // would join the escape. An empty optional means the file is not written at all.
    const struct {
        std::optional<std::string> productName;
        std::optional<std::string> deviceTree;
        std::string expected;
    } cases[] = {
        {"  ThinkPad X1 Carbon  \n", {}, "ThinkPad X1 Carbon"},
        {"Name\0serial-like tail"s, {}, "Name"},
        {"Evil\r\nBcc: someone\x1b[2J", {}, "EvilBcc: someone[2J"},
        {"\xff\xfe" "Box", {}, "\xEF\xBF\xBD\xEF\xBF\xBD" "Box"},
        {"   \n", "Raspberry Pi 4 Model B\0"s, "Raspberry Pi 4 Model B"},
        {{}, {}, "Computer"},
        {std::string(100, 'x'), {}, std::string(64, 'x')},
    };
    for (const auto& example : cases) {
        // A fresh root per case, so a file from one case cannot feed the next.
        testing::TemporaryFolder root;
        if (example.productName)
            write(root / "sys/class/dmi/id/product_name", *example.productName);
        if (example.deviceTree)
            write(root / "proc/device-tree/model", *example.deviceTree);
        // The serial number beside it is never read.
        write(root / "sys/class/dmi/id/product_serial", "SERIAL-123");
        EXPECT_EQ(computerModelName(root.path()), example.expected);
    }
}

TEST(SupportMailTest, TheSystemLineIsThePrettyNameAndTheKernel) {
    testing::TemporaryFolder root;
    write(root / "etc/os-release", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n");
    const std::string line = systemDescription(root.path());
    EXPECT_TRUE(line.starts_with("Debian GNU/Linux 12 (bookworm), Linux ")) << line;
    testing::TemporaryFolder empty;
    // Without os-release the distribution name falls back to "Linux"; the second "Linux" belongs
    // to the kernel.
    EXPECT_TRUE(systemDescription(empty.path()).starts_with("Linux, Linux "));
}

}  // namespace
}  // namespace mirovan
