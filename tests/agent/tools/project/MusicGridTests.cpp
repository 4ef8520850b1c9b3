/*
 * Checks how a tempo and a bar grid are chosen so that the drop of the music falls on a downbeat,
 * and how the grid is written out as a brief. A drop time comes from the taps or, without them,
 * from the length of the edit; layMusicGrid turns it into bars with roles, and musicGridBrief
 * places the cues on those bars.
 */
#include "agent/tools/project/MusicGrid.h"

#include <gtest/gtest.h>

namespace mirovan {
namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(MusicGrid, PutsTheDropOnADownbeatAtTheTempoNearestTheTaps) {
    const std::vector<MusicCue> cues = {{1.0, "zoom in"}, {2.0, "tap"},   {5.1, "tap"},  {6.5, "zoom out"},
                                        {9.3, "swipe"},   {12.4, "tap"}, {15.0, "tap"}, {15.0, "highlight moment"}};
    // The swipe at 9.3 s counts as a tap here, while the zooms and the highlight are only cues.
    const std::vector<double> taps = {2.0, 5.1, 9.3, 12.4, 15.0};
    const double drop = defaultDropTime(taps, 20);
    EXPECT_DOUBLE_EQ(drop, 15.0);
    // At 112 BPM a bar lasts 240 / 112 = 2.143 s, so seven bars end at exactly 15 s and the drop
    // opens bar 8.
    const MusicGrid grid = layMusicGrid(taps, 20, drop);
    EXPECT_DOUBLE_EQ(grid.tempo, 112);
    EXPECT_NEAR(grid.dropOnGrid, 15.0, 1e-9);
    std::vector<MusicBarRole> roles;
    for (const MusicBar& bar : grid.bars)
        roles.push_back(bar.role);
    using R = MusicBarRole;
    EXPECT_EQ(roles, (std::vector<R>{R::intro, R::groove, R::groove, R::groove, R::groove, R::groove, R::build,
                                     R::drop, R::outro}));
    // Nine bars of equal length would end at 19.29 s; the last one is stretched to the end of the
    // edit.
    EXPECT_DOUBLE_EQ(grid.bars.back().end, 20);

    const std::string brief = musicGridBrief(grid, cues, 20);
    EXPECT_TRUE(brief.starts_with("Musical grid for this 20.0 s edit.\nTempo 112.0 BPM, beat 0.536 s, bar 2.143 s, "
                                  "4/4, starting at 0.00 s.\nThe drop lands on the downbeat at 15.00 s.\n\nBars:\n"
                                  "- bar 1: 0.00-2.14 s, intro\n"))
        << brief;
    EXPECT_TRUE(contains(brief, "- bar 8: 15.00-17.14 s, drop\n- bar 9: 17.14-20.00 s, outro\n\nEvents on the grid:\n"));
    // 2.00 s is 3.73 beats in. The nearest half beat is 3.5, at 1.875 s, which is beat 4.5 when
    // counted from 1.
    EXPECT_TRUE(contains(brief, "- 2.00 s tap: bar 1 beat 4.5 (+0.12 s from the grid)\n"));
    EXPECT_TRUE(contains(brief, "- 15.00 s tap: bar 8 beat 1 (+0.00 s from the grid)\n"));
    EXPECT_TRUE(brief.ends_with("Tap accents stay quiet and belong to the groove."));
}

TEST(MusicGrid, FallsBackWithoutTapsOrCandidates) {
    EXPECT_DOUBLE_EQ(defaultDropTime({}, 30), 15);
    EXPECT_DOUBLE_EQ(layMusicGrid({}, 30, 15).tempo, 112) << "the candidate nearest 115 BPM";

    const MusicGrid late = layMusicGrid({}, 70, 60);
    EXPECT_DOUBLE_EQ(late.tempo, 110);
    // 60 s is 27.5 bars at 110 BPM, so the drop moves to the downbeat after 27 bars instead of
    // staying where it was asked for.
    EXPECT_NEAR(late.dropOnGrid, 27 * 2.1818181818181817, 1e-9);
    EXPECT_TRUE(contains(musicGridBrief(late, {}, 70), "The drop lands on the downbeat at 58.91 s."));

    // A bar at 160 BPM lasts 1.5 s, so the drop falls on the second downbeat.
    const std::string fast = musicGridBrief(layMusicGrid({}, 10, 1.5), {}, 10);
    EXPECT_TRUE(contains(fast, "Tempo 160.0 BPM (a half-time feel works well), beat"));
    EXPECT_TRUE(contains(fast, "Events on the grid:\n\n\nWrite the music")) << "no cues, then the advice";
    // An edit this short gets no bars, so a user of the grid can't count on a last bar.
    EXPECT_TRUE(layMusicGrid({}, 0.04, 0.02).bars.empty());
}

}  // namespace
}  // namespace mirovan
