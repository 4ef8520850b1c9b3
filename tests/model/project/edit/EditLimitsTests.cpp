/*
 * Checks the limits that keep a cut playable: the speed of a slice, the recording it keeps and the
 * playing time of the whole edit. The same rules are tested as a query that returns the first
 * breach, as a check that throws, and through the reading of a stored document. A last test covers
 * the separate step that trims slices to what was really recorded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/project/edit/EditLimits.h"
#include "model/project/edit/ProjectEdits.h"
#include "model/project/edit/SliceFixture.h"

namespace mirovan {
namespace {

using testing::slice;

TEST(EditLimitsTest, SlicesBeyondTheLimitsAreNamed) {
    const double hour = 3600;
    struct Case {
        std::vector<ClipSlice> slices;
        // The full message is compared, so its wording, its number format and the slice's
        // position, counted from 1, are all part of what is tested.
        const char* breach;  // nullptr when the cut can be played
    };
    // The limits themselves are allowed: speeds 0.25 and 16, and exactly 24 hours. Recording kept
    // and playing time are separate limits: 27.8 hours at speed 2 play for only 13.9 hours but
    // keep too much, while 20 hours at speed 0.5 keep little enough but play for 40. Speed is
    // judged first, so 1e12 s at speed 1e12 is named for its speed although it would play for 1 s.
    const Case cases[] = {
        {{}, nullptr},
        {{slice(0, 10, 0.5), slice(10, 20, 1.5), slice(20, 30, 8)}, nullptr},
        {{slice(0, 10, kSlowestSliceSpeed), slice(10, 20, kFastestSliceSpeed)}, nullptr},
        {{slice(5, 5, 1)}, nullptr},
        {{slice(0, 24 * hour, 1)}, nullptr},
        {{slice(0, 1e12, 1e12)}, "slice 1: speed 1e+12 is outside 0.25 to 16"},
        {{slice(0, 1, 1), slice(1, 2, 0)}, "slice 2: speed 0 is outside 0.25 to 16"},
        {{slice(0, 1, -2)}, "slice 1: speed -2 is outside 0.25 to 16"},
        {{slice(0, 1, 0.1)}, "slice 1: speed 0.1 is outside 0.25 to 16"},
        {{slice(0, 1, std::nan(""))}, "slice 1: speed nan is outside 0.25 to 16"},
        {{slice(0, 1, std::numeric_limits<double>::infinity())}, "slice 1: speed inf is outside 0.25 to 16"},
        {{slice(10, 9, 1)}, "slice 1: the slice ends before it starts"},
        {{slice(0, 1e300, 1)}, "slice 1: the slice keeps more than a day of recording"},
        {{slice(0, 27.8 * hour, 2)}, "slice 1: the slice keeps more than a day of recording"},
        {{slice(0, 13 * hour, 1), slice(13 * hour, 26 * hour, 1)}, "the edit plays for more than a day"},
        {{slice(0, 20 * hour, 0.5)}, "the edit plays for more than a day"},
    };
    for (const auto& test : cases) {
        const auto breach = editLimitBreach(test.slices);
        if (!test.breach) {
            // The message is built only when the check fails, and then there is a breach, so an
            // empty result is not dereferenced.
            EXPECT_EQ(breach, std::nullopt) << *breach;
            EXPECT_NO_THROW(requireWithinEditLimits(test.slices));
            continue;
        }
        EXPECT_EQ(breach, test.breach);
        try {
            requireWithinEditLimits(test.slices);
            ADD_FAILURE() << "accepted: " << test.breach;
        } catch (const EditLimitError& error) {
            EXPECT_STREQ(error.what(), test.breach);
        }
    }
}

// The documents of the report: each is a few hundred bytes and used to ask the mix-down
// for terabytes, or throw from deep inside it.
TEST(EditLimitsTest, ADocumentAskingTooMuchFailsToLoadAndNamesWhy) {
    struct Case {
        double start, end, speed;
        const char* reason;
    };
    // 100080 s are 27.8 hours. The reasons carry no slice number here, unlike the messages above.
    const Case cases[] = {
        {0, 1e12, 1e12, "speed 1e+12 is outside 0.25 to 16"},
        {0, 1e300, 1, "the slice keeps more than a day of recording"},
        {0, 100080, 1, "the slice keeps more than a day of recording"},
        {4, 2, 1, "the slice ends before it starts"},
    };
    for (const auto& test : cases) {
        Json json = parseJson(R"({"aspect":"free","look":{},"zooms":[],"cameraMode":"zoomBlocks"})");
        json["slices"] = Json::array(
            {{{"id", Uuid::random().text()}, {"start", test.start}, {"end", test.end}, {"speed", test.speed}}});
        try {
            decodeJson<ProjectEdits>(json);
            ADD_FAILURE() << "loaded: " << test.reason;
        } catch (const JsonDecodeError& error) {
            EXPECT_EQ(error.reason(), test.reason);
            // The error must also say where in the document the bad value sits.
            EXPECT_NE(std::string(error.what()).find("slices"), std::string::npos) << error.what();
        }
    }

    // Three slices of 10 hours each are fine one by one, and only their sum of 30 hours is too
    // long. The error is therefore placed at the list and not at one of its slices.
    Json json = parseJson(R"({"aspect":"free","look":{},"zooms":[],"cameraMode":"zoomBlocks"})");
    for (int i = 0; i < 3; ++i)
        json["slices"].push_back(
            {{"id", Uuid::random().text()}, {"start", i * 36000}, {"end", (i + 1) * 36000}, {"speed", 1}});
    try {
        decodeJson<ProjectEdits>(json);
        ADD_FAILURE() << "30 hours loaded";
    } catch (const JsonDecodeError& error) {
        EXPECT_EQ(error.reason(), "the edit plays for more than a day");
        EXPECT_EQ(error.path(), "slices");
    }
}

// A document that claims a day of a two-second recording plays two seconds: every
// buffer of a mix or a render is sized from the cut.
TEST(EditLimitsTest, TheCutIsKeptToWhatTheRecordingHolds) {
    struct Case {
        std::vector<ClipSlice> slices;
        double recorded;
        std::vector<std::pair<double, double>> kept;
    };
    // With 2 s recorded, 1.5 to 5 is cut to end at 2, and 3 to 9 is dropped because it starts
    // after the end. Overlapping slices are not merged. A negative recorded length counts as 0 and
    // leaves one empty slice, so the result is not an empty list.
    const Case cases[] = {
        {{slice(0, 86400, 1)}, 2, {{0, 2}}},
        {{slice(0, 1, 1), slice(1.5, 5, 0.5), slice(3, 9, 2)}, 2, {{0, 1}, {1.5, 2}}},
        {{slice(0, 1, 1), slice(0.25, 0.75, 2)}, 2, {{0, 1}, {0.25, 0.75}}},
        {{slice(5, 9, 1)}, 2, {{0, 2}}},  // nothing of it was recorded: the whole recording
        {{slice(0, 3, 1)}, -1, {{0, 0}}},
    };
    for (const Case& c : cases) {
        const auto kept = slicesWithinRecording(c.slices, c.recorded);
        std::vector<std::pair<double, double>> ranges;
        for (const ClipSlice& s : kept)
            ranges.emplace_back(s.start, s.end);
        EXPECT_EQ(ranges, c.kept) << c.slices.size() << " slices over " << c.recorded;
    }
    // Trimming changes the range of a slice but not its speed.
    EXPECT_EQ(slicesWithinRecording({slice(0, 86400, 2)}, 2)[0].speed, 2);
}

}  // namespace
}  // namespace mirovan
