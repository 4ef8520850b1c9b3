/*
 * Checks that stored project documents are refused on reading when a file name could leave its
 * folder or a number makes no sense. Good documents are decoded beside the bad ones, so a decoder
 * that refused everything would fail too. Errors are compared by reason and by the path of the
 * member at fault.
 */
#include <gtest/gtest.h>

#include "model/project/DocumentDecoding.h"
#include "model/project/audio/AudioMix.h"
#include "model/project/audio/MusicTrack.h"
#include "model/project/edit/CameraTake.h"
#include "model/project/recording/VideoSegment.h"

namespace mirovan {
namespace {

// Names stored in documents are looked up inside the bundle: anything that could reach
// outside the folder is refused when the document is read.
TEST(DocumentFileNameTest, OnlyPlainFileNamesAreAccepted) {
    // The list holds the empty name, the two dot names, absolute paths and paths that climb,
    // including one that starts in a harmless folder. The same names go through three decoders, as
    // each type reads its own `file` member.
    for (const char* bad : {"", ".", "..", "../meta.json", "/etc/passwd", "music/../../x", "../../../etc/passwd"}) {
        EXPECT_THROW(decodeJson<MusicTrack>(Json{{"file", bad}}), JsonDecodeError) << bad;
        // The other members are valid, so the name is the one thing left to refuse.
        EXPECT_THROW(
            decodeJson<VideoSegment>(Json{{"file", bad}, {"start", 0}, {"end", 1}, {"width", 2}, {"height", 2}}),
            JsonDecodeError)
            << bad;
        EXPECT_THROW(decodeJson<AudioTrackInfo>(
                         Json{{"file", bad}, {"start", 0}, {"sampleRate", 48000}, {"channels", 1}, {"frames", 0}}),
                     JsonDecodeError)
            << bad;
    }
    EXPECT_EQ(decodeJson<VideoSegment>(
                  parseJson(R"({"file":"segment-001.mp4","start":0,"end":1.5,"width":886,"height":1920})")),
              (VideoSegment{"segment-001.mp4", 0, 1.5, 886, 1920}));
    // A picture width is a whole number; 1.5 is an error and is not rounded.
    EXPECT_THROW(decodeJson<VideoSegment>(parseJson(R"({"file":"a.mp4","start":0,"end":1,"width":1.5,"height":2})")),
                 JsonDecodeError);
}

// A backslash is an ordinary character in a Linux file name.
TEST(DocumentFileNameTest, ABackslashIsPartOfAPlainName) {
    EXPECT_TRUE(isPlainFileName("AC\\DC - Thunder.mp3"));
    EXPECT_EQ(decodeJson<MusicTrack>(Json{{"file", "AC\\DC - Thunder.mp3"}}).file, "AC\\DC - Thunder.mp3");
    // The length is given because a view made from the bare literal would end at the zero
    // character and see just the acceptable name "a".
    EXPECT_FALSE(isPlainFileName(std::string_view("a\0b", 3)));
}

TEST(DocumentValuesTest, NonsenseLengthsAndRatesAreRefused) {
    // These three documents are valid as they stand. Each case below changes one member, so the
    // error can come from that change alone.
    const Json track = parseJson(R"({"file":"voice.pcm","start":0,"sampleRate":48000,"channels":1,"frames":10})");
    const Json segment = parseJson(R"({"file":"segment-001.mp4","start":2,"end":3,"width":886,"height":1920})");
    const Json take = parseJson(R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","start":0,"length":2,"duration":2,
                                    "video":[]})");
    // The pointer says which base document is meant and, through its address, which decoder is
    // used. The change must hold a single member, because its first key is taken as the expected
    // error path.
    struct Case {
        const Json* document;
        Json change;
        const char* reason;
    };
    const Case cases[] = {
        {&track, {{"sampleRate", 0}}, "expected a sample rate above 0"},
        {&track, {{"sampleRate", -48000}}, "expected a sample rate above 0"},
        {&track, {{"channels", -1}}, "expected a channel count of at least 0"},
        {&track, {{"frames", -1}}, "expected a frame count of at least 0"},
        {&segment, {{"end", 1}}, "the segment ends before it starts"},
        {&segment, {{"width", -886}}, "expected a picture size of at least 0"},
        {&take, {{"length", -1}}, "expected a number of at least 0"},
        {&take, {{"duration", -0.5}}, "expected a number of at least 0"},
    };
    for (const auto& test : cases) {
        // Works on a copy, since the base documents are shared by the cases. update() replaces the
        // named member and leaves the others: a segment from 2 to 3 with `end` set to 1 now ends
        // before it starts.
        Json json = *test.document;
        json.update(test.change);
        try {
            if (test.document == &track)
                decodeJson<AudioTrackInfo>(json);
            else if (test.document == &segment)
                decodeJson<VideoSegment>(json);
            else
                decodeJson<CameraTake>(json);
            // Reached when decoding did not throw. The failure is recorded without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << json.dump();
        } catch (const JsonDecodeError& error) {
            EXPECT_EQ(error.reason(), test.reason) << json.dump();
            // For the reversed segment the path is `end`, although the error depends on `start`
            // too.
            EXPECT_EQ(error.path(), test.change.begin().key());
        }
    }
    // A track of 0 channels is read as one channel, as the reader promises.
    Json noChannels = track;
    // 0 channels is the lowest count the decoder accepts, as opposed to the -1 above.
    noChannels["channels"] = 0;
    EXPECT_EQ(decodeJson<AudioTrackInfo>(noChannels).usableChannels(), 1);
}

}  // namespace
}  // namespace mirovan
