/*
 * Compares the whole status report with literal text, so a change in the wording, order or
 * presence of a line shows up here. A PhoneStatusReading is filled by hand, which means no host or
 * executor is needed. The last test checks the single words for connection, exporter and recorder
 * that such a report is built from.
 */
#include "agent/tools/phone/PhoneStatusText.h"

#include <gtest/gtest.h>

namespace mirovan {
namespace {

TEST(PhoneStatusText, NoPhoneGivesEveryLineWithTheNote) {
    PhoneStatusReading reading;
    reading.connection = {PhoneConnectionState::Kind::searching, ""};
    EXPECT_EQ(phoneStatusText(reading),
              "phone: not connected (Looking for a phone)\n"
              "control: none\n"
              "screen: 0x0 device pixels\n"
              "can_tap: false\n"
              "can_type: false\n"
              "keys: none\n"
              "screen_reading: text recognition\n"
              "note: No phone is connected. Ask the user to connect one.\n"
              "stage_visible: true\n"
              "mac_screen_locked: false\n"
              "recording: idle\n"
              "rehearsal: none\n"
              "export: idle\n"
              "last_project: none");
}

TEST(PhoneStatusText, AnAndroidPhoneHasNoNoteAndShowsItsTakeAndProject) {
    PhoneStatusReading reading;
    reading.connection = {PhoneConnectionState::Kind::streaming, "Pixel 7"};
    // Sizes are cut down to whole pixels, not rounded: 1080.9 is reported as 1080.
    reading.videoSize = {1080.9, 2400.2};
    reading.capabilities = inputCapabilities({.isStreaming = true, .hasAndroidSession = true});
    reading.recorder = {RecorderStatus::Kind::countingDown, 3};
    reading.takeStepCount = 3;
    // Progress is rounded to the nearest percent, with a half going up: 0.425 gives 43%, while
    // 0.424 in the test below gives 42%.
    reading.exporter = {ExporterStatus::Kind::exporting, 0.425, ""};
    reading.lastProjectPath = "/home/u/Videos/Demo.mirovan";
    EXPECT_EQ(phoneStatusText(reading),
              "phone: connected\n"
              "control: android\n"
              "screen: 1080x2400 device pixels\n"
              "can_tap: true\n"
              "can_type: true\n"
              "keys: back, home, recents, enter, delete\n"
              "screen_reading: layout, text recognition as fallback\n"
              "stage_visible: true\n"
              "mac_screen_locked: false\n"
              "recording: counting down 3\n"
              "rehearsal: ready to replay, 3 steps\n"
              "export: 43% rendered\n"
              "last_project: /home/u/Videos/Demo.mirovan");
    // A running rehearsal takes the place of "ready to replay" even though steps exist. The
    // newlines in the search text make it match a whole line.
    reading.isRehearsing = true;
    reading.takeStepCount = 1;
    EXPECT_NE(phoneStatusText(reading).find("\nrehearsal: on, 1 steps\n"), std::string::npos);
}

TEST(PhoneStatusText, StateWords) {
    using C = PhoneConnectionState::Kind;
    // The detail string is shown only while streaming, where it is the phone's name; the failure
    // text "adb is gone" does not appear.
    EXPECT_EQ(connectionStatusWord({C::connecting, "Pixel"}), "Connecting");
    EXPECT_EQ(connectionStatusWord({C::failed, "adb is gone"}), "Can't connect");
    EXPECT_EQ(connectionStatusWord({C::idle, ""}), "Looking for a phone");
    EXPECT_EQ(connectionStatusWord({C::waiting, ""}), "Connect a phone");
    EXPECT_EQ(connectionStatusWord({C::streaming, "Pixel 7"}), "Pixel 7");
    EXPECT_EQ(exporterStatusWord({ExporterStatus::Kind::exporting, 0.424, ""}), "42% rendered");
    // The same string field carries the output path once finished and the reason once failed.
    EXPECT_EQ(exporterStatusWord({ExporterStatus::Kind::finished, 0, "/tmp/a.mp4"}), "finished, /tmp/a.mp4");
    EXPECT_EQ(exporterStatusWord({ExporterStatus::Kind::failed, 0, "disk full"}), "failed, disk full");
    EXPECT_EQ(recorderStatusWord({RecorderStatus::Kind::paused, 0}), "paused");
}

}  // namespace
}  // namespace mirovan
