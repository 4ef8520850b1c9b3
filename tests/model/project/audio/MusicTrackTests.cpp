/*
 * Checks the defaults of a music track read from JSON, and the fades and ducking that change its
 * samples in place.
 */
#include <gtest/gtest.h>

#include "model/project/audio/MusicTrack.h"

namespace mirovan {
namespace {

TEST(MusicTrackTest, OnlyFileIsRequired) {
    auto track = decodeJson<MusicTrack>(parseJson(R"({"file":"1A2B3C4D-song.m4a"})"));
    EXPECT_EQ(track.title, "1A2B3C4D-song.m4a");
    EXPECT_EQ(track.volume, 0.5);
    EXPECT_TRUE(track.fadesIn && track.fadesOut && track.ducks);
    EXPECT_FALSE(track.loops);
    EXPECT_EQ(decodeJson<MusicTrack>(encodeJson(track)), track);
}

TEST(MusicTrackTest, FadesAndDucking) {
    std::vector<float> song(100, 1.0f);
    MusicTrack::applyFades(song, 10, 60, true, false, 1000);  // span shorter than a second
    EXPECT_EQ(song[10], 0.0f);
    // The fade in shrinks to the span's 50 samples, so sample 35 is 25 / 50 of the way up. Samples
    // outside the span keep their level.
    EXPECT_FLOAT_EQ(song[35], 0.5f);
    EXPECT_EQ(song[60], 1.0f);
    MusicTrack::applyFades(song, 0, 100, false, true, 1000);
    EXPECT_EQ(song[99], 0.0f);

    std::vector<float> music(2000, 1.0f);
    // A voice at 0.04 is too quiet to duck anything, so the same buffer can serve again below.
    MusicTrack::duck(music, std::vector<float>(2000, 0.04f), 1000);
    EXPECT_EQ(music, std::vector<float>(2000, 1.0f));

    std::vector<float> voice(200, 0.5f);
    // The voice is shorter than the music; past its end it counts as silence.
    MusicTrack::duck(music, voice, 1000);
    EXPECT_LT(music[199], 0.4f);
    EXPECT_GT(music[1999], 0.9f);  // recovered after the hold once the voice ended
}

}  // namespace
}  // namespace mirovan
