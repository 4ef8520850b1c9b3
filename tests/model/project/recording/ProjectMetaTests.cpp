/*
 * Checks the decoding of ProjectMeta and two helpers beside it, evenPixelSize and Date. Each
 * metadata test starts from one valid JSON object and changes a few members, so a failure points
 * to the member changed. Bad input must raise JsonDecodeError, in one test with the exact path and
 * reason.
 */
#include <gtest/gtest.h>

#include "model/project/recording/ProjectMeta.h"

namespace mirovan {
namespace {

// Members in extra replace those of the same name and the others are added, so a test names only
// what differs from a valid document.
Json metaJson(Json extra = Json::object()) {
    Json json = parseJson(R"({"version":1,"createdAt":787654321.25,"isIPhone":false,"videoSize":[886,1920],
        "placement":{"stage":[1280,800],"phone":[[440,40],[400,720]]},"backingScale":2,"duration":93.5})");
    json.update(extra);
    return json;
}

TEST(ProjectMetaCodingTest, OptionalMembersAndRoundTrip) {
    auto meta = decodeJson<ProjectMeta>(metaJson());
    EXPECT_EQ(meta.videoSize, (Size{886, 1920}));
    EXPECT_EQ(meta.createdAt, Date{787654321.25});
    EXPECT_EQ(meta.source, std::nullopt);
    EXPECT_FALSE(meta.isImported());
    // A null source and an unknown member both leave the result equal to the plain one.
    EXPECT_EQ(decodeJson<ProjectMeta>(metaJson({{"source", nullptr}, {"extra", 1}})), meta);

    Json written = encodeJson(meta);
    // Optional members without a value are left out of the output, not written as null.
    for (const char* absent : {"source", "deviceModel", "displayCutout", "displayRotation", "extra"})
        EXPECT_FALSE(written.contains(absent)) << absent;
    EXPECT_EQ(decodeJson<ProjectMeta>(parseJson(writeJson(written))), meta);

    auto full = decodeJson<ProjectMeta>(metaJson(parseJson(
        R"({"deviceModel":"Pixel 8","displayRotation":3,"source":"imported",
            "displayCutout":{"centerX":0.5,"centerY":0.03,"width":0.1,"height":0.04,"rotation":0}})")));
    // Quarter turns are numbered from 0, so 3 is the last valid one; the next test refuses 4.
    EXPECT_EQ(full.displayRotation, ScreenRotation::threeQuarters);
    EXPECT_TRUE(full.isImported());
    EXPECT_NE(full, meta);
    EXPECT_EQ(decodeJson<ProjectMeta>(parseJson(writeJson(encodeJson(full)))), full);
}

TEST(ProjectMetaCodingTest, MalformedMembersFail) {
    Json missingDuration = metaJson();
    // A member can't be taken away through extra, hence the separate copy.
    missingDuration.erase("duration");
    for (const Json& bad : {metaJson({{"displayRotation", 4}}), metaJson({{"source", "live"}}),
                            metaJson({{"createdAt", "2024-01-01"}}), metaJson({{"deviceModel", 5}}), missingDuration})
        EXPECT_THROW(decodeJson<ProjectMeta>(bad), JsonDecodeError) << bad.dump();
}

TEST(ProjectMetaCodingTest, NonsenseValuesAreRefusedWithTheirReason) {
    struct Case {
        Json change;
        const char* path;
        const char* reason;
    };
    const Case cases[] = {
        {{{"duration", -1}}, "duration", "expected a number of at least 0"},
        {{{"backingScale", 0}}, "backingScale", "expected a backing scale above 0"},
        {{{"backingScale", -2}}, "backingScale", "expected a backing scale above 0"},
        {{{"videoSize", {-886, 1920}}}, "videoSize", "expected a size with finite sides of at least 0"},
        {{{"version", 2}},
         "version",
         "written by a newer version of Mirovan (document version 2; this version reads up to 1)"},
    };
    for (const auto& test : cases) {
        // EXPECT_THROW would check only the type. Catching the error gives access to its path and
        // reason, and ADD_FAILURE marks a case that was decoded without an error.
        try {
            decodeJson<ProjectMeta>(metaJson(test.change));
            ADD_FAILURE() << test.change.dump();
        } catch (const JsonDecodeError& error) {
            EXPECT_EQ(error.path(), test.path);
            EXPECT_EQ(error.reason(), test.reason);
        }
    }
    // Zero is still allowed for duration and for the sides of the video, unlike for backingScale.
    EXPECT_EQ(decodeJson<ProjectMeta>(metaJson({{"duration", 0}, {"videoSize", {0, 0}}})).duration, 0);
}

TEST(EvenPixelSizeTest, FitsAndRoundsDownToEvenSides) {
    // Height is the tighter side: 1080 * 1000 / 1920 is 562.5, which goes down to the even 562.
    EXPECT_EQ(evenPixelSize({1080, 1920}, {1000, 1000}), (PixelDimensions{562, 1000}));
    EXPECT_EQ(evenPixelSize({1920, 1080}, {1920, 1080}), (PixelDimensions{1920, 1080}));
    // 1279.9 is cut to 1279 and then lowered to the even 1278.
    EXPECT_EQ(evenPixelSize({1279.9, 720}, {1279.9, 720}), (PixelDimensions{1278, 720}));
    EXPECT_EQ(evenPixelSize({0.5, 0.5}, {3, 3}), (PixelDimensions{2, 2}));
    // An empty size gives the smallest even size, 2 by 2, so neither side is ever 0 here.
    EXPECT_EQ(evenPixelSize({0, 0}, {1920, 1080}), (PixelDimensions{2, 2}));
    EXPECT_EQ(evenPixelSize({1, 1e-300}, {1e300, 1e300}).width % 2, 0);  // saturates, no overflow
}

TEST(DateTest, ReferenceDateAndUnixTime) {
    // The reference date lies 978,307,200 seconds after the start of Unix time, so that moment
    // must map to 0.
    EXPECT_DOUBLE_EQ(Date::fromUnixSeconds(978'307'200).secondsSinceReferenceDate, 0);
    // 7e8 seconds is about 22 years, so this holds only on a machine whose clock is set right.
    EXPECT_GT(Date::now().secondsSinceReferenceDate, 7e8);
}

}  // namespace
}  // namespace mirovan
