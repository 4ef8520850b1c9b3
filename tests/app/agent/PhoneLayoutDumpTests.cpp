/*
 * Runs dumpPhoneLayout against a shell script in the place of adb, to check the command it sends
 * and the cases in which it gives no layout.
 */
#include "app/agent/PhoneLayoutDump.h"

#include <fstream>
#include <gtest/gtest.h>

#include "agent/tools/phone/LayoutHierarchy.h"

namespace mirovan {
namespace {

// An "adb" that logs its arguments and then behaves as the script body says.
struct ScriptedADB : ::testing::Test {
    // The process id and test name keep tests that run at the same time out of each other's
    // folder.
    std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                   ("mirovan-dump-" + std::to_string(::getpid()) + "-" +
                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());

    ADBClient adb(const std::string& body) {
        std::filesystem::create_directories(folder);
        const auto script = folder / "adb";
        // The temporary stream closes at the end of this statement, so the script is complete
        // before it is run. echo adds the newline that the expected arguments end with.
        std::ofstream(script) << "#!/bin/sh\necho \"$@\" > '" << (folder / "arguments").string() << "'\n" << body;
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        // The script finds head and sleep through this PATH.
        return ADBClient{script, {{"PATH", "/usr/bin:/bin"}}, {}};
    }
    std::string arguments() const {
        std::ifstream in(folder / "arguments");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    ~ScriptedADB() override { std::filesystem::remove_all(folder); }
};

TEST_F(ScriptedADB, DumpsAFreshFileAndAnswersWhatWasPrinted) {
    const auto output = dumpPhoneLayout(adb("printf '<?xml?><hierarchy/></hierarchy>'\n"), "SERIAL");
    EXPECT_EQ(output, "<?xml?><hierarchy/></hierarchy>");
    EXPECT_EQ(arguments(),
              "-s SERIAL shell rm -f /data/local/tmp/mirovan-ui.xml && uiautomator dump /data/local/tmp/mirovan-ui.xml "
              ">/dev/null && cat /data/local/tmp/mirovan-ui.xml\n");
}

TEST_F(ScriptedADB, AnOversizedOrEndlessDumpIsNoLayout) {
    EXPECT_EQ(dumpPhoneLayout(adb("head -c 14000000 /dev/zero\n"), "S"), std::nullopt);
    // exec turns the shell itself into sleep, so no second process is left holding the output open
    // after the 300 ms limit.
    EXPECT_EQ(dumpPhoneLayout(adb("exec sleep 30\n"), "S", std::chrono::milliseconds(300)), std::nullopt);
    EXPECT_EQ(dumpPhoneLayout(ADBClient{folder / "missing-adb", {}, {}}, "S"), std::nullopt);
}

}  // namespace
}  // namespace mirovan
