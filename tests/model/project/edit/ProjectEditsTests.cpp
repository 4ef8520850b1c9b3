/*
 * Checks how the whole edit document is loaded, saved and compared. The cases decode JSON into
 * ProjectEdits, encode it again and compare either the text or the decoded values. They fix the
 * defaults for missing keys, the values that make a load fail, and the repair of repeated ids.
 * Unknown keys must survive a save at every level tried here. The remaining cases cover blocks
 * that end before they start, a failed save that must leave the existing file alone, and the
 * hiding of removed flags.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "model/CapturedWarnings.h"
#include "model/project/edit/ProjectEdits.h"

namespace mirovan {
namespace {

// These five keys are enough for a document to load; the tests add to them or replace them through
// `minimalWith`.
const char* kMinimal = R"({"aspect":"widescreen","look":{},"slices":[],"zooms":[],"cameraMode":"recorded"})";

Json minimalWith(Json extra) {
    Json json = parseJson(kMinimal);
    // `update` overwrites keys that are already there, so `extra` can replace a minimal value,
    // such as `cameraMode`, as well as add new ones.
    json.update(extra);
    return json;
}

TEST(ProjectEditsCodingTest, MinimalFileTakesDefaultsAndSavesAllKeysSorted) {
    auto edits = decodeJson<ProjectEdits>(parseJson(kMinimal));
    EXPECT_EQ(edits.aspect, CanvasAspect::widescreen);
    EXPECT_EQ(edits.cameraMode, CameraMode::recorded);
    EXPECT_TRUE(edits.showsCaptions);
    EXPECT_FALSE(edits.motionBlur);
    EXPECT_EQ(edits.captionStyle, CaptionStyle{});
    EXPECT_EQ(edits.webcam, WebcamBubble{});
    EXPECT_FALSE(edits.webcam.hasShadow);
    EXPECT_TRUE(edits.audio.clicks.isMuted);
    EXPECT_TRUE(edits.unknownKeys.empty());

    std::string text = writeJson(encodeJson(edits));
    // Walking the parsed object shows which keys were written; their order in the saved text is
    // checked separately by the searches below.
    Json written = parseJson(text);
    std::vector<std::string> keys;
    for (const auto& [key, value] : written.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"aspect", "audio", "cameraMode", "cameraTakes", "captionStyle", "captions",
                                              "look", "masks", "motionBlur", "removedFlags", "showsCaptions", "slices",
                                              "webcam", "webcamCues", "webcamMoves", "zooms"}));
    EXPECT_EQ(written["masks"], Json::array());
    EXPECT_EQ(written["removedFlags"], Json::array());
    // Compact, and the keys stand in alphabetical order in the text itself.
    EXPECT_EQ(text.find_first_of(" \n"), std::string::npos);
    // The quotes are part of the search, so a longer key that merely begins with the same letters
    // cannot match.
    EXPECT_LT(text.find("\"aspect\""), text.find("\"audio\""));
    EXPECT_LT(text.find("\"webcamMoves\""), text.find("\"zooms\""));
    EXPECT_EQ(decodeJson<ProjectEdits>(written), edits);
}

TEST(ProjectEditsCodingTest, RequiredKeysAndMalformedValuesFailTheDocument) {
    Json withoutZooms = parseJson(kMinimal);
    withoutZooms.erase("zooms");
    // One bad value anywhere, even speed 0 in a nested slice, fails the whole load. Enum texts are
    // case-sensitive, `look` may not be null, and a music file name may not climb out of its
    // folder.
    const std::vector<Json> bad{
        withoutZooms,
        minimalWith({{"cameraMode", "Recorded"}}),
        minimalWith({{"look", nullptr}}),
        minimalWith({{"masks", "none"}}),
        minimalWith({{"slices", {{{"id", "6F9619FF-8B86-D011-B42D-00C04FC964FF"}, {"start", 0}, {"end", 1}, {"speed", 0}}}}}),
        minimalWith({{"webcam", {{"shape", "square"}}}}),
        minimalWith({{"audio", {{"music", {{"file", "../../secret"}}}}}}),
        minimalWith({{"removedFlags", {1, "2"}}}),
    };
    for (const auto& json : bad)
        EXPECT_THROW(decodeJson<ProjectEdits>(json), JsonDecodeError) << json.dump();

    // For these two optional flags null means the same as a missing key: the default applies,
    // which is true for captions and false for motion blur.
    auto nulls = decodeJson<ProjectEdits>(minimalWith({{"showsCaptions", nullptr}, {"motionBlur", nullptr}}));
    EXPECT_TRUE(nulls.showsCaptions);
    EXPECT_FALSE(nulls.motionBlur);
}

TEST(ProjectEditsCodingTest, UnknownTopLevelKeysSurviveAndTakePartInEquality) {
    Json future = parseJson(R"({"zz":{"list":[1,2.5,null,true,"text"]},"chapters":3})");
    auto edits = decodeJson<ProjectEdits>(minimalWith(future));
    // Only the two top-level keys are counted; the content of `zz` stays one opaque value.
    EXPECT_EQ(edits.unknownKeys.values.size(), 2u);

    Json saved = parseJson(writeJson(encodeJson(edits)));
    EXPECT_EQ(saved["zz"], future["zz"]);
    // Comparing text also shows that the integer 1 is not rewritten as 1.0 and that the order of
    // the list is kept.
    EXPECT_EQ(writeJson(saved["zz"]), R"({"list":[1,2.5,null,true,"text"]})");
    EXPECT_EQ(saved["chapters"], 3);
    EXPECT_EQ(decodeJson<ProjectEdits>(saved), edits);

    auto plain = decodeJson<ProjectEdits>(parseJson(kMinimal));
    EXPECT_NE(plain, edits);
    // The key names match here and only the value under `zz` differs, so equality has to look at
    // the values too.
    auto different = decodeJson<ProjectEdits>(minimalWith(parseJson(R"({"zz":{"list":[]},"chapters":3})")));
    EXPECT_NE(different, edits);
}

// Every kind of record the document holds, once.
ProjectEdits oneOfEachRecord() {
    ProjectEdits edits;
    edits.slices.push_back(ClipSlice{});
    edits.zooms.push_back(ZoomBlock{});
    edits.masks.push_back(MaskRegion{});
    edits.captions.push_back(CaptionLine{});
    edits.webcamCues.push_back(WebcamCue{});
    edits.webcamMoves.push_back(WebcamKeyframe{});
    // The take gets a move of its own so that the path /cameraTakes/0/moves/0 exists for the test
    // on nested records.
    CameraTake take;
    take.moves.push_back(WebcamKeyframe{});
    edits.cameraTakes.push_back(take);
    edits.audio.music = MusicTrack{};
    // The decoder checks this name, so the track gets a plain file name before it is encoded and
    // loaded again.
    edits.audio.music->file = "ABCD1234-song.mp3";
    edits.look.cues.push_back(Cue{Uuid::random(), {CueAction::OpenApp{"com.example"}}});
    return edits;
}

// A newer version adds keys inside the records too; a load and a save by this version must
// not drop them.
TEST(ProjectEditsCodingTest, UnknownKeysInsideNestedRecordsSurviveASave) {
    const ProjectEdits edits = oneOfEachRecord();
    Json json = encodeJson(edits);

    const char* records[] = {"/slices/0", "/zooms/0",      "/masks/0",       "/captions/0",    "/captionStyle",
                             "/webcam",   "/webcamCues/0", "/webcamMoves/0", "/cameraTakes/0", "/cameraTakes/0/moves/0",
                             "/audio",    "/audio/phone",  "/audio/music",   "/look",          "/look/cues/0"};
    // The added value mixes an object, a list, a fraction and a null, so a record has to carry any
    // JSON value through, not just plain text.
    const Json future = parseJson(R"({"since":"a newer version","list":[1,2.5,null]})");
    for (const char* record : records)
        json[Json::json_pointer(record)]["futureKey"] = future;

    const auto loaded = decodeJson<ProjectEdits>(json);
    const Json saved = parseJson(writeJson(encodeJson(loaded)));
    // `value` returns null when a record has lost the key, so a loss shows up as a failed
    // comparison that names the record.
    for (const char* record : records)
        EXPECT_EQ(saved[Json::json_pointer(record)].value("futureKey", Json()), future) << record;
    EXPECT_EQ(decodeJson<ProjectEdits>(saved), loaded);
    // The same document without the added keys is unequal, so unknown keys inside records take
    // part in equality as well.
    EXPECT_NE(loaded, decodeJson<ProjectEdits>(encodeJson(edits)));
}

// The editor selects blocks by id, whatever their kind.
TEST(ProjectEditsCodingTest, RepeatedIdsGetFreshOnesAndTheNilIdIsRefused) {
    const std::string repeated = Uuid::random().text();
    Json json = minimalWith(Json::object());
    json["slices"] = {{{"id", repeated}, {"start", 0}, {"end", 5}, {"speed", 1}},
                      {{"id", repeated}, {"start", 5}, {"end", 9}, {"speed", 2}}};
    json["captions"] = {{{"id", repeated}, {"start", 1}, {"end", 2}, {"text", "One"}},
                        {{"id", Uuid::random().text()}, {"start", 3}, {"end", 4}, {"text", "Two"}}};
    // Has to exist before the decode to catch its warnings. Two are expected: one for the second
    // slice and one for the first caption.
    CapturedWarnings warnings;
    const auto edits = decodeJson<ProjectEdits>(json);
    EXPECT_EQ(warnings.lines.size(), 2u);
    for (const auto& line : warnings.lines)
        EXPECT_NE(line.find("repeats the id " + repeated), std::string::npos) << line;
    ASSERT_EQ(edits.slices.size(), 2u);
    // The first holder in load order keeps the id. Ids are unique across lists, so the caption has
    // to give way to a slice.
    EXPECT_EQ(edits.slices[0].id.text(), repeated);
    // Only the id is replaced; the times of the repaired slice stay as they were read.
    EXPECT_EQ(edits.slices[1].end, 9);
    EXPECT_NE(edits.slices[1].id, edits.slices[0].id);
    ASSERT_EQ(edits.captions.size(), 2u);
    EXPECT_EQ(edits.captions[0].text, "One");
    EXPECT_NE(edits.captions[0].id, edits.slices[0].id);
    EXPECT_NE(edits.captions[0].id, edits.slices[1].id);
    EXPECT_NE(edits.captions[0].id, edits.captions[1].id);

    const Json valid = encodeJson(oneOfEachRecord());
    for (const char* list : {"slices", "zooms", "masks", "captions", "webcamCues", "cameraTakes"}) {
        // A new copy for each list means that exactly one record carries the nil id, so the error
        // can be tied to that list.
        Json withNil = valid;
        withNil[list][0]["id"] = "00000000-0000-0000-0000-000000000000";
        try {
            decodeJson<ProjectEdits>(withNil);
            // Reached only when the decode returns without throwing.
            ADD_FAILURE() << list;
        } catch (const JsonDecodeError& error) {
            EXPECT_EQ(error.reason(), "the nil UUID identifies nothing") << list;
            EXPECT_NE(std::string(error.what()).find(list), std::string::npos) << error.what();
        }
    }
}

// A block that ends before it starts is an empty block, as the zoom's own definition has
// it: nothing in it can be shown, so it loads, is saved as it was, and is never in effect.
TEST(ProjectEditsCodingTest, BlocksEndingBeforeTheyStartLoadAsEmptyBlocks) {
    const Json inverted = {{"start", 5}, {"end", 2}};
    // Adds the shared inverted times and the id to the block's own fields and returns a list
    // holding just that block.
    auto block = [&](const char* id, Json fields) {
        fields.update(inverted);
        fields["id"] = id;
        return Json::array({fields});
    };
    const auto edits = decodeJson<ProjectEdits>(minimalWith({
        {"zooms", block("6F9619FF-8B86-D011-B42D-00C04FC964F1", {{"zoom", 1.8}, {"target", {0.5, 0.5}}})},
        {"captions", block("6F9619FF-8B86-D011-B42D-00C04FC964F2", {{"text", "hello there"}})},
        {"webcamCues", block("6F9619FF-8B86-D011-B42D-00C04FC964F3", {{"mode", "fullscreen"}})},
    }));
    ASSERT_EQ(edits.zooms.size(), 1u);
    ASSERT_EQ(edits.captions.size(), 1u);
    ASSERT_EQ(edits.webcamCues.size(), 1u);
    // The times are neither swapped nor clamped: the end stays at 2 although the start is 5.
    EXPECT_EQ(edits.webcamCues[0].end, 2);
    EXPECT_EQ(decodeJson<ProjectEdits>(encodeJson(edits)), edits);
    // Covers a time before the end, both edges, one between them and one after the start.
    for (double t : {1.0, 2.0, 3.5, 5.0, 6.0}) {
        SCOPED_TRACE(t);
        EXPECT_EQ(ZoomBlock::blockAt(edits.zooms, t), std::nullopt);
        EXPECT_EQ(edits.zooms[0].envelope(true, t), 0);
        EXPECT_EQ(CaptionLine::lineAt(edits.captions, t), std::nullopt);
        EXPECT_EQ(CaptionState::forLine(edits.captions[0], CaptionLook::karaoke, CaptionAnimation::fade, false, t),
                  std::nullopt);
    }
}

TEST(ProjectEditsCodingTest, AFullDocumentRoundTrips) {
    ProjectEdits edits;
    // These records are filled by position, so changing the order of their fields changes what is
    // stored here.
    edits.slices.push_back({Uuid::random(), 0, 12.5, 1.5, true, false});
    edits.zooms.push_back(ZoomBlock{});
    edits.masks.push_back(MaskRegion{});
    edits.captions.push_back({Uuid::random(), 1, 2, "Hello"});
    edits.webcamCues.push_back({Uuid::random(), 3, 4, WebcamMode::fullscreen});
    edits.webcamMoves.push_back({1, {0.2, 0.3}, 0.3, 1, true, WebcamStyle{}});
    CameraTake take;
    take.video.push_back({"take-1.mp4", 0, 3, 640, 480});
    take.voice = AudioTrackInfo{"take-1.pcm", 0, 48000, 1, 144000};
    edits.cameraTakes.push_back(take);
    edits.audio.music = MusicTrack{"ABCD1234-song.mp3", "Song", 0.7, true, false, true, 1, 2, true};
    edits.removedFlags = {2.5};
    // Going through text, not just Json values, also covers how fractions such as 0.7 and 0.2 are
    // printed and read back.
    EXPECT_EQ(decodeJson<ProjectEdits>(parseJson(writeJson(encodeJson(edits)))), edits);
}

TEST(ProjectEditsTest, NaNCannotBeSavedAndTheFileOnDiskStays) {
    // The random part of the name keeps runs at the same time out of each other's directory.
    auto directory = std::filesystem::temp_directory_path() / ("mirovan-edits-" + Uuid::random().text());
    std::filesystem::create_directories(directory);
    auto path = directory / "project.json";
    auto edits = decodeJson<ProjectEdits>(parseJson(kMinimal));
    writeJsonFile(path, encodeJson(edits));
    auto readBack = [&] {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    };
    // Read before the failing save, so that the comparison below is with the text the first save
    // put on disk.
    const std::string before = readBack();

    auto broken = edits;
    broken.removedFlags.push_back(std::numeric_limits<double>::quiet_NaN());
    const auto copy = broken;
    EXPECT_THROW(writeJsonFile(path, encodeJson(broken)), JsonWriteError);
    EXPECT_EQ(readBack(), before);
    // Only sizes are compared, because NaN is not equal to itself and comparing the lists would
    // fail even if nothing had changed.
    EXPECT_EQ(broken.removedFlags.size(), copy.removedFlags.size());
    std::filesystem::remove_all(directory);
}

TEST(ProjectEditsTest, VisibleFlagsHideRemovedOnesWithinATenthOfAMillisecond) {
    ProjectEdits edits;
    // 7.50005 is 0.00005 s from the flag at 7.5 and hides it; 7.6, tried next, is 0.1 s away and
    // hides nothing.
    edits.removedFlags = {7.50005};
    EXPECT_EQ(edits.visibleFlags({3.0, 7.5}), (std::vector<double>{3.0}));
    edits.removedFlags = {7.6};
    EXPECT_EQ(edits.visibleFlags({3.0, 7.5}), (std::vector<double>{3.0, 7.5}));
}

}  // namespace
}  // namespace mirovan
