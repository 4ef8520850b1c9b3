/*
 * Exercises the path from raw adb output to a chosen phone: splitting and repairing text, reading
 * versions, server status, PIDs and forwarded ports, then picking a device or the setup step to
 * show. All input is built in memory, so no adb server is needed. Malformed input is expected to
 * come back as an empty optional, while a failed device selection is reported by an exception that
 * carries a kind.
 */
#include <gtest/gtest.h>

#include "model/phone/ADBServerRecords.h"
#include "model/phone/AndroidDevice.h"
#include "model/phone/SplitLines.h"
#include "model/phone/TextDecoding.h"

using namespace mirovan;
using State = AndroidDevice::State;

namespace {

AndroidDevice phone(std::string serial, State state = State::device, bool tv = false) {
    AndroidDevice d;
    d.serial = std::move(serial);
    d.state = state;
    d.isTV = tv;
    return d;
}

// Runs the choice without a requested serial. If a device is selected after all, the recorded
// failure fails the test, even where the caller expects the notFound returned here just to satisfy
// the signature.
DeviceSelectionError::Kind selectionFailure(const std::vector<AndroidDevice>& devices) {
    try {
        selectAndroidDevice(devices, std::nullopt);
    } catch (const DeviceSelectionError& e) {
        return e.kind();
    }
    ADD_FAILURE() << "a device was selected";
    return DeviceSelectionError::Kind::notFound;
}

}  // namespace

TEST(SplitLines, BreaksAtEveryLineBreakAndDropsEmptyLines) {
    // The byte escapes are U+0085, U+2028 and U+2029 in UTF-8. Spaces at the end of a line are
    // kept.
    EXPECT_EQ(splitLines("a\r\nb\rc\n\nd\ve\ff\xC2\x85g\xE2\x80\xA8h\xE2\x80\xA9i  "),
              (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h", "i  "}));
    EXPECT_TRUE(splitLines("\n\r\n").empty());
}

TEST(TextDecoding, InvalidSequencesBecomeReplacementCharacters) {
    // C3 opens a two-byte sequence, but 28 cannot continue it, so only C3 is replaced and the
    // parenthesis survives.
    EXPECT_EQ(repairedUTF8("\xC3\x28"), "\xEF\xBF\xBD(");
    EXPECT_EQ(repairedUTF8("caf\xC3\xA9"), "caf\xC3\xA9");
    // A sequence cut off at the end becomes one replacement character, not one for each byte.
    EXPECT_EQ(repairedUTF8("\xE2\x82"), "\xEF\xBF\xBD");
    EXPECT_EQ(repairedUTF8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");  // surrogate
}

TEST(ADBVersionParsing, ReadsBannerAndHostVersion) {
    EXPECT_EQ(parseADBVersion("x\nAndroid Debug Bridge version 1.0.41\nVersion 29"), 41);
    EXPECT_EQ(parseADBVersion("no banner"), std::nullopt);
    // The first banner decides: its bad last part gives no version, although a valid banner
    // follows.
    EXPECT_EQ(parseADBVersion("Android Debug Bridge version 1.0.x1\nAndroid Debug Bridge version 1.0.41"),
              std::nullopt);
    // The host version is hexadecimal: 0x29 is 2 * 16 + 9 = 41, the same version as in the banner
    // above.
    EXPECT_EQ(parseADBHostVersion("0029\n"), 41);
    EXPECT_EQ(parseADBHostVersion(""), std::nullopt);
    EXPECT_EQ(parseADBHostVersion("0x29"), std::nullopt);
}

TEST(ADBServerStatusDecoding, ReadsFieldSevenAndRejectsMalformedMessages) {
    EXPECT_EQ(ADBServerStatus::decode(""), ADBServerStatus{});
    const std::string path = "/usr/bin/adb";
    // 08 96 01 is field 1 holding the varint 150, which has to be skipped. 3A is 7 * 8 + 2, field
    // 7 with a length prefix; the path's 12 bytes fit in a one-byte length.
    std::string message("\x08\x96\x01\x3A", 4);
    message += char(path.size());
    message += path;
    EXPECT_EQ(ADBServerStatus::decode(message), ADBServerStatus{path});
    // When field 7 occurs twice, the last one wins.
    EXPECT_EQ(ADBServerStatus::decode(message + "\x3A\x01z"), ADBServerStatus{"z"});
    EXPECT_EQ(ADBServerStatus::decode("\x0D\x01\x02\x03\x04"), std::nullopt);  // wire type 5
    // The length says 5 but two bytes follow. The literal is split because "ab" would otherwise be
    // read as part of the hex escape.
    EXPECT_EQ(ADBServerStatus::decode("\x3A\x05" "ab"), std::nullopt);          // runs past the end
    EXPECT_EQ(ADBServerStatus::decode(std::string(11, '\xFF')), std::nullopt);  // varint too long
}

TEST(ADBServerOutputParsing, ReadsServerPIDAndForwardPorts) {
    EXPECT_EQ(parseServerPID("error: Server had pid: 4242\n--- adb starting"), 4242);
    // One more than the largest signed 32-bit integer.
    EXPECT_EQ(parseServerPID("Server had pid: 2147483648"), std::nullopt);
    EXPECT_EQ(parseServerPID("nothing"), std::nullopt);

    // Just the first and last lines qualify. The others fail on the serial, the socket name, a
    // surplus field and a port above 65535; repeated spaces and a plus sign are accepted.
    const std::string list =
        "S tcp:27183 localabstract:scrcpy_1a2b3c4d\n"
        "T tcp:27184 localabstract:scrcpy_1a2b3c4d\n"
        "S tcp:27185 localabstract:other\n"
        "S tcp:27186 localabstract:scrcpy_1 extra\n"
        "S tcp:70000 localabstract:scrcpy_1\n"
        "S  tcp:+27187   localabstract:scrcpy_2\n";
    EXPECT_EQ(parseForwardPorts(list, "S"), (std::vector<uint16_t>{27183, 27187}));
}

TEST(ADBUSBBackend, TryOrderFollowsExactStoredText) {
    using B = ADBUSBBackend;
    EXPECT_EQ(adbUSBBackendTryOrder("libusb"), (std::vector<B>{B::libusb, B::native}));
    // Both backends are always in the list; anything but the exact text "libusb" leaves native
    // first.
    EXPECT_EQ(adbUSBBackendTryOrder("LIBUSB"), (std::vector<B>{B::native, B::libusb}));
    EXPECT_EQ(adbUSBBackendTryOrder(std::nullopt), (std::vector<B>{B::native, B::libusb}));
    EXPECT_EQ(androidBrandByVendorID(0x22D9), AndroidBrand::oneplus);
    EXPECT_EQ(androidBrandByVendorID(0x1234), std::nullopt);
}

TEST(AndroidDeviceRecord, WirelessSerials) {
    EXPECT_TRUE(phone("192.168.1.5:5555").isWireless());
    EXPECT_TRUE(phone("adb-R58M1234-AbCd._adb-tls-connect._tcp").isWireless());
    EXPECT_FALSE(phone("emulator-5554").isWireless());
    EXPECT_FALSE(phone("R58M1234").isWireless());
}

TEST(AndroidSetupStep, FollowsTheDeviceStates) {
    EXPECT_EQ(currentAndroidSetupStep(true, {phone("a", State::unauthorized)}), AndroidSetupStep::allowComputer);
    // With no device listed, the flag alone decides between enableDebugging and plugIn.
    EXPECT_EQ(currentAndroidSetupStep(true, {}), AndroidSetupStep::enableDebugging);
    EXPECT_EQ(currentAndroidSetupStep(false, {}), AndroidSetupStep::plugIn);
    // One ready phone ends the setup, even with an offline one listed before it.
    EXPECT_EQ(currentAndroidSetupStep(false, {phone("a", State::offline), phone("b")}), std::nullopt);
}

TEST(SelectAndroidDevice, PicksTheReadyPhoneOrExplainsWhyNot) {
    EXPECT_EQ(selectAndroidDevice({phone("p"), phone("tv", State::device, true)}, std::nullopt).serial, "p");
    EXPECT_EQ(selectionFailure({phone("tv", State::device, true)}), DeviceSelectionError::Kind::notFound);
    EXPECT_EQ(selectionFailure({phone("a"), phone("b")}), DeviceSelectionError::Kind::multipleDevices);
    EXPECT_EQ(selectAndroidDevice({phone("a"), phone("b")}, "b").serial, "b");
    // The hardware serial also finds a phone whose wireless name has it between "adb-" and the
    // next part.
    EXPECT_EQ(selectAndroidDevice({phone("a"), phone("adb-R58M-xYz1._adb-tls-connect._tcp")}, "R58M").serial,
              "adb-R58M-xYz1._adb-tls-connect._tcp");
    // Unauthorized outranks offline, regardless of list order.
    EXPECT_EQ(selectionFailure({phone("a", State::offline), phone("b", State::unauthorized)}),
              DeviceSelectionError::Kind::unauthorized);
    EXPECT_EQ(selectionFailure({phone("a", State::unknown)}), DeviceSelectionError::Kind::notFound);
    EXPECT_STREQ(DeviceSelectionError(DeviceSelectionError::Kind::offline).what(),
                 "The Android device is offline. Reconnect the USB cable and try again.");
}
