/*
 * Checks the functions that read and edit a mask's path over time, then the time ruler's steps and
 * labels. A mask has a span, a fallback rectangle and a track of timed keys, some of them marked
 * as guesses; maskWith builds one for nearly all the mask tests. The editing functions return a
 * changed mask and leave their input alone, which matters because copies share their keys until
 * one is changed.
 */
#include "model/mask/MaskTrack.h"

#include <gtest/gtest.h>

namespace mirovan {
namespace {

Rect square(double x) { return {{x, x}, {0.1, 0.1}}; }

// The fallback rectangle stands at 0.5, away from the key positions most tests use, so a result
// shows whether it came from the keys or from the fallback.
MaskRegion maskWith(std::vector<MaskKey> keys, double start = 0, double end = 10) {
    MaskRegion mask;
    mask.start = start;
    mask.end = end;
    mask.rect = square(0.5);
    mask.track = std::move(keys);
    return mask;
}

TEST(MaskTrackTest, ActiveMasksAndRectanglesOverTime) {
    const MaskRegion mask = maskWith({{1, square(0.2), false}, {2, square(0.4), false}}, 1, 3);
    // The span includes its start and leaves out its end: at 1 the mask shows, at 3 it is gone.
    EXPECT_EQ(MaskTrack::activeAt({mask}, 1).size(), 1u);
    EXPECT_TRUE(MaskTrack::activeAt({mask}, 3).empty());
    EXPECT_TRUE(MaskTrack::activeAt({mask}, std::nan("")).empty());
    // Before the first key its rectangle holds, between keys the position is linear (halfway from
    // 0.2 to 0.4 is 0.3), and after the last key that one holds.
    const std::vector<std::pair<double, double>> cases{{0.5, 0.2}, {1.5, 0.3}, {2, 0.4}, {3, 0.4}};
    for (const auto& [t, x] : cases)
        EXPECT_NEAR(MaskTrack::rectAt(mask, t).origin.x, x, 1e-12) << t;
    // Two keys at one time: A up to it, B after it.
    const MaskRegion twice = maskWith({{1, square(0.2), false}, {1, square(0.6), false}, {2, square(0.6), false}});
    EXPECT_EQ(MaskTrack::rectAt(twice, 1).origin.x, 0.2);
    EXPECT_EQ(MaskTrack::rectAt(twice, 1.5).origin.x, 0.6);
    // Without keys the mask's own rectangle applies at any time.
    EXPECT_EQ(MaskTrack::rectAt(maskWith({}), 4), square(0.5));
}

TEST(MaskTrackTest, GuessedRuns) {
    std::vector<MaskKey> keys;
    // The guesses at 1 and 2 form one run that the sure key at 3 ends; the guess at 4 forms a
    // second run with nothing after it.
    const bool guesses[] = {false, true, true, false, true};
    for (int i = 0; i < 5; ++i)
        keys.push_back({static_cast<double>(i), square(0.1), guesses[i]});
    const MaskRegion mask = maskWith(keys);
    EXPECT_EQ(MaskTrack::guessStarts(mask), (std::vector<double>{1, 4}));
    const std::vector<MaskTrack::UnsureSpan> spans = MaskTrack::unsureSpans(mask);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(spans[0].from, 1);
    // The run ends at its last guess, 2, not at the sure key that follows; seenAgain carries that
    // key's time, 3.
    EXPECT_EQ(spans[0].to, 2);
    EXPECT_EQ(spans[0].seenAgain, 3);
    EXPECT_EQ(spans[1].from, 4);
    EXPECT_FALSE(spans[1].seenAgain) << "the last run ends the track";
    EXPECT_FALSE(spans[0].startsTrack);
    keys[0].isGuess = true;
    EXPECT_TRUE(MaskTrack::unsureSpans(maskWith(keys))[0].startsTrack);
    EXPECT_EQ(MaskTrack::unsureSpans(maskWith(keys))[0].from, 0);
    // Accepting starts at the given time and stops with the run: the key at 1 lies before 1.5 and
    // stays a guess, the key at 2 is accepted, and the key at 4 belongs to the next run.
    const MaskRegion accepted = MaskTrack::acceptingGuesses(mask, 1.5);
    EXPECT_TRUE(accepted.track[1].isGuess);
    EXPECT_FALSE(accepted.track[2].isGuess);
    EXPECT_TRUE(accepted.track[4].isGuess);
    // A gap of 0.2 s between the mask's edge and the nearest key is tolerated at both ends; 0.3 s
    // at the start is not.
    EXPECT_FALSE(MaskTrack::outgrowsTrack(maskWith({{0.2, square(0.1), false}, {9.8, square(0.1), false}})));
    EXPECT_TRUE(MaskTrack::outgrowsTrack(maskWith({{0.3, square(0.1), false}, {9.8, square(0.1), false}})));
}

TEST(MaskTrackTest, Labels) {
    MaskRegion text = maskWith({});
    text.textTarget = "  ...Hello, world!\n";
    MaskRegion punctuation = maskWith({});
    punctuation.textTarget = " ?! ";
    MaskRegion object = maskWith({});
    object.shapePrompt = SmartMaskPrompt{};
    const std::vector<MaskRegion> masks{maskWith({}), maskWith({}), text, punctuation, object, maskWith({})};
    // Labels are looked up by mask id. Only repeats get a number, counted in list order, so the
    // last plain mask is "Area 3" although other labels stand between.
    const auto labels = MaskTrack::uniqueLabels(masks);
    const std::vector<std::string> expected{"Area", "Area 2", "Hello, world!", "?!", "Object", "Area 3"};
    for (std::size_t i = 0; i < masks.size(); ++i)
        EXPECT_EQ(labels.at(masks[i].id), expected[i]);
}

TEST(MaskTrackTest, LabelTextTrimsUnicodeWhiteSpaceAndStartsAtTheFirstLetterOrNumber) {
    // Only the front is cut back to the first letter or number; punctuation at the end stays. With
    // neither in the text, the trimmed text is kept whole, and white space alone gives an empty
    // label.
    const std::pair<const char*, const char*> cases[] = {
        {"  ...Hello, world!\n", "Hello, world!"},
        {"“Total”", "Total”"},                   // quotes are punctuation in any script
        {"\u00A0\u3000Price\u00A0", "Price"},   // no-break and ideographic spaces trim
        {"¡Hola!", "Hola!"},
        {"«\u202FÇa va\u202F»", "Ça va\u202F»"},
        {"— 日本語", "日本語"},
        {"#１２", "１２"},                        // full-width digits are numbers
        {"\u0301e", "e"},                         // a mark on its own is no letter
        {"e\u0301!", "e\u0301!"},
        {" ?! ", "?!"},
        {"\u2028\u3000", ""},
    };
    for (const auto& [text, label] : cases)
        EXPECT_EQ(MaskTrack::labelText(text), label) << text;
}

TEST(MaskTrackTest, CornerRadiusClampsRoundness) {
    MaskRegion mask = maskWith({});
    mask.rect = {{0, 0}, {0.5, -0.2}};  // a stored negative height counts by its size
    const Rect frame{{0, 0}, {1000, 500}};
    // In the frame the mask is 500 wide and 0.2 × 500 = 100 high, so the largest radius is half
    // the shorter side, 50. Roundness is held to 0 to 1 before it scales this: 2 still gives 50
    // and -1 gives 0.
    const std::vector<std::pair<double, double>> cases{{1, 50}, {2, 50}, {0.5, 25}, {0, 0}, {-1, 0}};
    for (const auto& [roundness, radius] : cases) {
        mask.roundness = roundness;
        EXPECT_DOUBLE_EQ(MaskTrack::cornerRadius(mask, frame), radius) << roundness;
    }
}

TEST(MaskTrackTest, MovingTrackShiftsAndScalesTheWholePath) {
    const MaskRegion mask = maskWith({{0, {{0.1, 0.1}, {0.2, 0.2}}, true}, {2, {{0.3, 0.1}, {0.2, 0.2}}, false}});
    // At t = 1 the path stands at (0.2, 0.1) sized 0.2; the hand puts it at (0.5, 0.5) sized 0.4.
    const MaskRegion moved = MaskTrack::movingTrack(mask, {{0.5, 0.5}, {0.4, 0.4}}, 1);
    const Rect first = moved.track[0].rect;
    // The move is measured between centres, not corners: the hand's (0.7, 0.7) less the path's
    // (0.3, 0.2) is (0.4, 0.5). Each rectangle then doubles about its own centre, so its corner
    // moves by a different amount.
    EXPECT_NEAR(first.midX(), 0.2 + 0.4, 1e-12);  // centre 0.2 moved by 0.4
    EXPECT_NEAR(first.midY(), 0.2 + 0.5, 1e-12);
    EXPECT_NEAR(first.width(), 0.4, 1e-12);
    EXPECT_NEAR(moved.rect.width(), 0.2, 1e-12);  // 0.1 wide, doubled
    // Moving the path by hand makes its keys sure.
    EXPECT_FALSE(moved.track[0].isGuess);
    EXPECT_EQ(moved.track[1].time, 2);
    EXPECT_TRUE(mask.track[0].isGuess);  // the input is left as it was
    // Without keys only the rectangle moves.
    EXPECT_EQ(MaskTrack::movingTrack(maskWith({}), square(0.3), 1).rect, square(0.3));
}

TEST(MaskTrackTest, ReshapingTrackPullsNearKeys) {
    std::vector<MaskKey> keys;
    for (int i = 0; i <= 10; ++i)
        keys.push_back({i * 0.1, square(0.1), true});
    const MaskRegion mask = maskWith(keys);
    const Rect target = square(0.3);
    // 0.0004 s from the key at 0.5: no key added; that key takes the new rectangle.
    const MaskRegion near = MaskTrack::reshapingTrack(mask, target, 0.5004, 0.25);
    ASSERT_EQ(near.track.size(), keys.size());
    EXPECT_NEAR(near.track[5].rect.minX(), 0.3, 1e-3);
    EXPECT_FALSE(near.track[5].isGuess);
    // The key 0.2 s away (weight about 0.1) is pulled a little and stays a guess; 0.3 s away: untouched.
    EXPECT_EQ(near.track[2].rect, square(0.1));
    // A weight near 0.1 over the distance from 0.1 to 0.3 gives about 0.12, well below the bound
    // of 0.15.
    EXPECT_GT(near.track[3].rect.minX(), 0.1);
    EXPECT_LT(near.track[3].rect.minX(), 0.15);
    EXPECT_TRUE(near.track[3].isGuess);
    // With keys present the edit goes into the track, and the fallback rectangle keeps its value.
    EXPECT_EQ(near.rect, mask.rect);
    // 0.05 s from every key: a key is added at its place in time.
    const MaskRegion added = MaskTrack::reshapingTrack(mask, target, 0.55, 0.25);
    ASSERT_EQ(added.track.size(), keys.size() + 1);
    // The keys from 0 to 0.5 take places 0 to 5, so the new one belongs at 6; keys must stay in
    // time order.
    EXPECT_EQ(added.track[6].time, 0.55);
    EXPECT_EQ(added.track[6].rect, target);
    // A reach of 0 changes no key but still adds one.
    const MaskRegion none = MaskTrack::reshapingTrack(mask, target, 0.55, 0);
    EXPECT_EQ(none.track[5].rect, square(0.1));
    EXPECT_EQ(none.track.size(), keys.size() + 1);
}

// A follow that ended early must not shorten the mask: past its keys the mask holds its
// place to the end the user chose.
TEST(MaskTrackTest, WithTrackSortsTheKeysAndKeepsTheUsersSpan) {
    const MaskRegion mask = maskWith({}, 0, 10);
    // The first list is out of order and both leave the mask's ends uncovered, so sorting and
    // keeping the span are tested together.
    for (const std::vector<MaskKey>& keys : {std::vector<MaskKey>{{2.2, square(0.1), false}, {2, square(0.5), false}},
                                             std::vector<MaskKey>{{2, square(0.1), false}, {5, square(0.5), false}}}) {
        const MaskRegion followed = MaskTrack::withTrack(mask, keys);
        EXPECT_EQ(followed.track[0].time, 2);  // sorted
        EXPECT_EQ(followed.start, 0);
        EXPECT_EQ(followed.end, 10);
        EXPECT_EQ(MaskTrack::rectAt(followed, 9.9), followed.track.back().rect);
    }
}

TEST(MaskTrackTest, SteadiedKeysSmoothOnlyJitter) {
    const Rect a{{0.100, 0.1}, {0.1, 0.1}};
    const Rect b{{0.102, 0.1}, {0.1, 0.1}};
    const Rect c{{0.103, 0.1}, {0.1, 0.1}};
    const auto steadied = steadiedKeys({{0, a, true}, {1, b, false}, {2, c, false}});
    EXPECT_NEAR(steadied[0].rect.minX(), 0.101, 1e-12);
    // The average uses the keys as they came in, not neighbours already smoothed; starting from
    // the smoothed 0.101 would give 0.102 here. The end keys have one neighbour and average two
    // values, such as (0.102 + 0.103) / 2 = 0.1025.
    EXPECT_NEAR(steadied[1].rect.minX(), (0.100 + 0.102 + 0.103) / 3, 1e-12);
    EXPECT_NEAR(steadied[2].rect.minX(), 0.1025, 1e-12);
    EXPECT_TRUE(steadied[0].isGuess);
    // A jump beyond 0.004 is motion: nothing next to it is smoothed.
    const Rect far{{0.2, 0.1}, {0.1, 0.1}};
    const auto moving = steadiedKeys({{0, a, false}, {1, far, false}, {2, a, false}});
    EXPECT_EQ(moving[1].rect, far);
    EXPECT_EQ(moving[0].rect, a);
    // Two keys are too few to smooth: they stay as they are although their step of 0.002 is below
    // the limit.
    EXPECT_EQ(steadiedKeys({{0, a, false}, {1, b, false}})[0].rect, a);
}

TEST(MaskTrackTest, ReplacingGroup) {
    const Uuid group = Uuid::random();
    MaskRegion followed = maskWith({});
    followed.followGroup = group;
    MaskRegion sibling = maskWith({});
    sibling.followGroup = group;
    const MaskRegion other = maskWith({});
    const std::vector<MaskRegion> masks{sibling, followed, other};
    MaskRegion first = maskWith({});
    first.id = followed.id;
    const MaskRegion second = maskWith({});
    // The first replacement takes the followed mask's place, other masks of its group drop out,
    // and further replacements go to the end. Ungrouped masks keep their order.
    const auto replaced = MaskTrack::replacingGroup(masks, followed.id, {first, second});
    ASSERT_EQ(replaced.size(), 3u);
    EXPECT_EQ(replaced[0], first);  // in the replaced mask's place; the sibling is gone
    EXPECT_EQ(replaced[1].id, other.id);
    EXPECT_EQ(replaced[2].id, second.id);
    // An empty replacement must not delete the group, and an unknown id must change nothing, so
    // both give the list back as it was.
    EXPECT_EQ(MaskTrack::replacingGroup(masks, followed.id, {}), masks);
    EXPECT_EQ(MaskTrack::replacingGroup(masks, Uuid::random(), {first}), masks);
}

TEST(MaskTrackTest, CopiesShareTheirTrackUntilOneChanges) {
    const MaskRegion mask = maskWith({{0, square(0.1), true}, {1, square(0.2), true}});
    const MaskRegion copy = mask;
    // Addresses are compared because equal contents would not show whether the keys are shared.
    EXPECT_EQ(&copy.track.keys(), &mask.track.keys());
    const MaskRegion accepted = MaskTrack::acceptingGuesses(copy, 0);
    EXPECT_NE(&accepted.track.keys(), &mask.track.keys());
    EXPECT_TRUE(mask.track[0].isGuess);
    EXPECT_FALSE(accepted.track[0].isGuess);
    // Nothing to accept: the track stays shared.
    EXPECT_EQ(&MaskTrack::acceptingGuesses(accepted, 0).track.keys(), &accepted.track.keys());
}

TEST(RulerTest, TickStepsAndLabels) {
    // Each row is points per second, major step, tick step. As the scale shrinks, the major step
    // is cut into 5, 5, 2 and 1 parts, which keeps these ticks 20, 24, 15 and 15 points apart.
    const std::vector<std::tuple<double, double, double>> steps{
        {100, 1, 0.2}, {2, 60, 12}, {0.1, 300, 150}, {0.05, 300, 300}};
    for (const auto& [pointsPerSecond, major, tick] : steps) {
        EXPECT_EQ(rulerMajorStep(pointsPerSecond), major) << pointsPerSecond;
        EXPECT_DOUBLE_EQ(rulerTickStep(pointsPerSecond), tick) << pointsPerSecond;
    }
    // The major step sets the decimals: none at 1 or more, one at 0.5 and 0.1, two at 0.05.
    // Rounding comes before the split into minutes, so 59.99995 reads 1:00 and not 0:60.
    const std::vector<std::tuple<double, double, std::string>> labels{
        {65, 5, "1:05"},       {59.99995, 1, "1:00"}, {0.25, 0.05, "0:00.25"},
        {61.5, 0.5, "1:01.5"}, {125, 0.1, "2:05.0"},  {2.5, 1, "0:03"},
    };
    for (const auto& [t, major, text] : labels)
        EXPECT_EQ(formatTimeLabel(t, major), text) << t;
}

}  // namespace
}  // namespace mirovan
