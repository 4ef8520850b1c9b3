#include "analysis/smartmask/FrameTemplateSearch.h"

#include <algorithm>
#include <cstdint>

#include <gtest/gtest.h>

#include "analysis/smartmask/DiscRecording.h"
#include "analysis/smartmask/GrayFrames.h"
#include "media/project/ProjectFrameGrabber.h"
#include "platform/TemporaryFolder.h"
#include "platform/core/ThreadPool.h"

namespace mirovan {
namespace {

constexpr int kGrayWidth = 180, kGrayHeight = 390;

using Requests = std::vector<std::vector<double>>;

// Random gray cells, one per pixel of the 180-px gray frame.
std::vector<float> noise(std::uint32_t seed) {
    std::vector<float> cells(std::size_t(kGrayWidth * kGrayHeight));
    for (float& cell : cells) {
        seed = seed * 1664525u + 1013904223u;
        cell = float(seed >> 24) / 255.0f;
    }
    return cells;
}

// A 360 x 780 picture (each gray cell 2 x 2 px, so the gray frame gives the cells back):
// the scene scrolled up by `scroll` cells, mixed with `other` by (1 - weight).
QImage picture(const std::vector<float>& scene, int scroll, const std::vector<float>& other, float weight = 1) {
    QImage image(2 * kGrayWidth, 2 * kGrayHeight, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kGrayHeight; ++y)
        for (int x = 0; x < kGrayWidth; ++x) {
            const int source = y + scroll;
            const std::size_t at = std::size_t(y * kGrayWidth + x);
            const float base = source >= 0 && source < kGrayHeight ? scene[std::size_t(source * kGrayWidth + x)]
                                                                   : other[at];
            const int v = int(std::lround(255 * (weight * base + (1 - weight) * other[at])));
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx)
                    image.setPixel(2 * x + dx, 2 * y + dy, qRgb(v, v, v));
        }
    return image;
}

// Pictures served from a fixed list of (probe time → picture, frame time), recording
// every batch asked for with the requests announced after it, the cells of the frames
// served in it and the spare cells handed back with it (a request with no times only
// hands cells back and announces).
struct Pictures {
    std::map<double, GrabbedFrame> shown;
    std::vector<std::vector<double>> asked;
    std::vector<Requests> announced;
    std::vector<std::vector<const uint8_t*>> served, handedBack;
    FrameTemplateSearch::FramePictures serve() {
        return [this](const std::vector<double>& times, const Requests& upcoming,
                      std::vector<std::vector<uint8_t>> spare, std::stop_token) {
            if (!times.empty())
                asked.push_back(times);
            announced.push_back(upcoming);
            handedBack.emplace_back();
            for (const std::vector<uint8_t>& cells : spare)
                handedBack.back().push_back(cells.data());
            std::map<double, GrayPicture> answer;
            served.emplace_back();
            for (double t : times)
                if (auto found = shown.find(t); found != shown.end()) {
                    answer[t] = GrayPicture{*makeGrayLevels(found->second.image, FrameTemplateSearch::kGrayWidth),
                                            found->second.time, GrayLevels{}};
                    served.back().push_back(answer[t].gray.levels.data());
                }
            return answer;
        };
    }
};

const Rect kRect{{40.0 / kGrayWidth, 200.0 / kGrayHeight}, {40.0 / kGrayWidth, 30.0 / kGrayHeight}};

Rect scrolledBy(int cells) {
    return Rect{{kRect.minX(), kRect.minY() - double(cells) / kGrayHeight}, kRect.size};
}

std::vector<MaskKey> search(Pictures& pictures, const std::vector<double>& times, std::stop_token stop = {}) {
    return FrameTemplateSearch::follow(times, kRect, pictures.serve(), 0, double(times.size()), {}, stop);
}

void expectKeys(const std::vector<MaskKey>& keys, const std::vector<MaskKey>& expected) {
    ASSERT_EQ(keys.size(), expected.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(keys[i].time, expected[i].time) << "key " << i;
        EXPECT_NEAR(keys[i].rect.minX(), expected[i].rect.minX(), 1e-9) << "key " << i;
        EXPECT_NEAR(keys[i].rect.minY(), expected[i].rect.minY(), 1e-9) << "key " << i;
        EXPECT_EQ(keys[i].isGuess, expected[i].isGuess) << "key " << i;
    }
}

TEST(GrayFrames, KeepTheProportionsAndReadBlackAsZeroAndWhiteAsOne) {
    QImage image(360, 780, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    for (int y = 0; y < 390; ++y)
        for (int x = 0; x < 360; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));  // the top half black
    const std::optional<GrayFrame> gray = makeGrayFrame(image, 180);
    ASSERT_TRUE(gray);
    EXPECT_EQ(gray->width, 180);
    EXPECT_EQ(gray->height, 390);
    EXPECT_EQ(gray->pixels.front(), 0);
    EXPECT_EQ(gray->pixels.back(), 1);
    EXPECT_EQ(makeGrayFrame(QImage(1000, 1, QImage::Format_RGB32), 180)->height, 1) << "at least one row";
    EXPECT_FALSE(makeGrayFrame(QImage(), 180));
}

// Opaque pictures take a shorter way to gray; every picture must still read as Qt's
// own gray conversion of it, translucent pixels included.
TEST(GrayFrames, ReadAsQtsGrayOfOpaqueAndTranslucentPictures) {
    std::uint32_t seed = 7;
    QImage opaque(180, 90, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < opaque.height(); ++y)
        for (int x = 0; x < opaque.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            opaque.setPixel(x, y, 0xff000000u | (seed >> 8));
        }
    QImage translucent = opaque.copy();
    translucent.setPixel(3, 4, qPremultiply(qRgba(200, 40, 90, 128)));
    for (const QImage& image : {opaque, translucent}) {
        const QImage expected = image.convertToFormat(QImage::Format_Grayscale8);
        const std::optional<GrayFrame> gray = makeGrayFrame(image, 180);
        ASSERT_TRUE(gray);
        for (int y = 0; y < gray->height; ++y)
            for (int x = 0; x < gray->width; ++x)
                ASSERT_EQ(gray->pixels[std::size_t(y * gray->width + x)],
                          float(expected.constScanLine(y)[x]) / 255.0f) << x << ", " << y;
    }
}

// A spare buffer of stale cells is written over whole by one of the new frames, and the
// threads serve a second batch after the first.
TEST(GrayFrames, AGrayingQueueGivesEachPictureItsGrayFrameByKeyAndLeavesOutThoseWithNone) {
    const QImage first = picture(noise(1), 0, noise(2)), second = picture(noise(3), 0, noise(4));
    std::vector<std::vector<uint8_t>> spare{std::vector<uint8_t>(std::size_t(kGrayWidth * kGrayHeight), 7)};
    const uint8_t* spareCells = spare[0].data();
    ThreadPool threads(2);
    GrayingQueue graying(180, threads);
    graying.reuse(std::move(spare));
    graying.add(0.0, first, 0.0);
    graying.add(0.02, first, 0.0);  // the same frame again
    graying.add(0.04, QImage(), 0.04);
    graying.add(0.05, second, 0.05);
    const std::map<double, GrayPicture> gray = graying.takeBatch();
    ASSERT_EQ(gray.size(), 3u);
    EXPECT_EQ(gray.at(0.0).gray, *makeGrayLevels(first, 180));
    EXPECT_EQ(gray.at(0.02).gray, gray.at(0.0).gray);
    EXPECT_EQ(gray.at(0.02).time, 0.0);
    EXPECT_EQ(gray.at(0.05).gray, *makeGrayLevels(second, 180));
    EXPECT_EQ(gray.at(0.05).time, 0.05);
    EXPECT_TRUE(gray.at(0.0).gray.levels.data() == spareCells || gray.at(0.05).gray.levels.data() == spareCells);

    // The next batch starts afresh: its first picture is no repeat of the last batch's.
    graying.add(0.05, second, 0.05);
    graying.add(0.1, first, 0.1);
    const std::map<double, GrayPicture> next = graying.takeBatch();
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next.at(0.05).gray, *makeGrayLevels(second, 180));
    EXPECT_EQ(next.at(0.1).gray, *makeGrayLevels(first, 180));
}

TEST(FrameTemplateSearch, FollowsScrollingContentAcrossJumpsAndCountsAFrameShownTwiceOnce) {
    const std::vector<float> scene = noise(1), fresh = noise(2);
    Pictures pictures;
    // Scrolling 2 cells a frame, then a jump of 120 cells (four times the rect's height,
    // beyond the narrow search) between 0.1 and 0.133; 0.05 shows the frame of 1/30 again.
    const std::vector<std::pair<double, int>> frames{{0, 0}, {1.0 / 30, 2}, {0.1, 6}, {0.4 / 3, 126}, {1.0 / 6, 128}};
    for (const auto& [time, scroll] : frames)
        pictures.shown[time] = GrabbedFrame{picture(scene, scroll, fresh), time};
    pictures.shown[0.05] = pictures.shown[1.0 / 30];
    const std::vector<double> probes{0, 1.0 / 30, 0.05, 0.1, 0.4 / 3, 1.0 / 6};
    expectKeys(search(pictures, probes), {{0, kRect, false},
                                          {1.0 / 30, scrolledBy(2), false},
                                          {0.1, scrolledBy(6), false},
                                          {0.4 / 3, scrolledBy(126), false},
                                          {1.0 / 6, scrolledBy(128), false}});
}

TEST(FrameTemplateSearch, AnUnsureMatchBecomesAGuessInPlaceUntilThePlaceNoLongerResemblesTheTemplate) {
    const std::vector<float> scene = noise(1);
    Pictures pictures;
    // The scene under 62 % other noise: matches score about 0.52, below 0.6 yet still
    // resembling the template; then the scene is gone; later it is back, too late.
    pictures.shown[0] = GrabbedFrame{picture(scene, 0, noise(2)), 0};
    pictures.shown[1] = GrabbedFrame{picture(scene, 0, noise(3)), 1};
    pictures.shown[2] = GrabbedFrame{picture(scene, 0, noise(4), 0.38f), 2};
    pictures.shown[3] = GrabbedFrame{picture(scene, 0, noise(5), 0.38f), 3};
    pictures.shown[4] = GrabbedFrame{picture(noise(6), 0, noise(7)), 4};
    pictures.shown[5] = GrabbedFrame{picture(scene, 0, noise(8)), 5};
    // Lost at 4: the rectangle holds its place as a guess there and to the last probe.
    expectKeys(
        search(pictures, {0, 1, 2, 3, 4, 5}),
        {{0, kRect, false}, {1, kRect, false}, {2, kRect, true}, {3, kRect, true}, {4, kRect, true}, {5, kRect, true}});
}

TEST(FrameTemplateSearch, AnUnsureMatchIsTakenOnlyWhenItMovesAsTheLastOneDid) {
    const std::vector<float> scene = noise(1);
    struct Case {
        int secondMove;  // cells, after a first move of 4
        bool taken;
    };
    for (const Case c : {Case{4, true}, Case{4 + 20, false}}) {
        Pictures pictures;
        pictures.shown[0] = GrabbedFrame{picture(scene, 0, noise(2)), 0};
        pictures.shown[1] = GrabbedFrame{picture(scene, 4, noise(3)), 1};
        // Half other noise, scoring about 0.7: sure enough only when the motion is steady.
        pictures.shown[2] = GrabbedFrame{picture(scene, 4 + c.secondMove, noise(4), 0.5f), 2};
        const std::vector<MaskKey> keys = search(pictures, {0, 1, 2});
        ASSERT_EQ(keys.size(), 3u) << c.secondMove;
        // Not taken, the content is lost there: the rectangle stays where it was last seen.
        EXPECT_NEAR(keys[2].rect.minY(), scrolledBy(c.taken ? 8 : 4).minY(), 1e-9) << c.secondMove;
        EXPECT_EQ(keys[2].isGuess, !c.taken) << c.secondMove;
    }
}

// The cells of pictures the search is done with come back with the next request, to be
// written over, and those of the last request when the search ends.
TEST(FrameTemplateSearch, StopsAtAMissingPictureOrABeforehandCancelAndReportsProgressPerBatchOfThirty) {
    const std::vector<float> scene = noise(1);
    Pictures pictures;
    std::vector<double> probes;
    for (int i = 0; i < 45; ++i) {
        probes.push_back(i / 30.0);
        pictures.shown[i / 30.0] = GrabbedFrame{picture(scene, 0, noise(2)), i / 30.0};
    }
    std::vector<double> reports;
    const auto keys = FrameTemplateSearch::follow(probes, kRect, pictures.serve(), 10, 100,
                                                  [&](double p) { reports.push_back(p); });
    EXPECT_EQ(keys.size(), 45u);
    EXPECT_EQ(reports, (std::vector<double>{0.4, 0.55}));
    // Going forward, pictures are asked for ten at a time.
    ASSERT_EQ(pictures.asked.size(), 5u);
    EXPECT_EQ(pictures.asked[0].size(), 10u);
    EXPECT_EQ(pictures.asked[4].size(), 5u);
    const auto sorted = [](std::vector<const uint8_t*> cells) {
        std::sort(cells.begin(), cells.end());
        return cells;
    };
    // Each request announces the next, for it to be decoded meanwhile, and hands back the
    // cells of the one before, for the next to be written over; the last frame compared
    // is kept until the next is compared with it, or the search ends.
    ASSERT_EQ(pictures.handedBack.size(), 6u);
    EXPECT_TRUE(pictures.handedBack[0].empty());
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(pictures.announced[i], i + 1 < 5 ? Requests{pictures.asked[i + 1]} : Requests{});
        const bool last = i + 1 == 5;
        std::vector<const uint8_t*> done(pictures.served[i].begin(), pictures.served[i].end() - (last ? 0 : 1));
        if (i > 0)
            done.push_back(pictures.served[i - 1].back());
        EXPECT_EQ(sorted(pictures.handedBack[i + 1]), sorted(done)) << i;
    }
    EXPECT_TRUE(pictures.announced[5].empty());

    // Going back, a whole batch at a time: a decoder only runs forward.
    const std::vector<double> backward(probes.rbegin(), probes.rend());
    pictures.asked.clear();
    EXPECT_EQ(search(pictures, backward).size(), 45u);
    ASSERT_EQ(pictures.asked.size(), 2u);
    EXPECT_EQ(pictures.asked[0].size(), 30u);
    EXPECT_EQ(pictures.announced[pictures.announced.size() - 3], Requests{pictures.asked[1]});
    // A remainder under a third of a batch joins the request before it, which the decoder
    // has just run through from the same key frame.
    for (const auto& [count, sizes] : std::vector<std::pair<long, std::vector<std::size_t>>>{{39, {39}}, {40, {30, 10}}}) {
        pictures.asked.clear();
        EXPECT_EQ(search(pictures, {backward.begin(), backward.begin() + count}).size(), std::size_t(count));
        std::vector<std::size_t> asked;
        for (const std::vector<double>& request : pictures.asked)
            asked.push_back(request.size());
        EXPECT_EQ(asked, sizes) << count;
    }

    // A search followed by another announces that one's first request with its own last
    // one, so it is decoded while this one ends, and again when it ends.
    pictures.asked.clear();
    pictures.announced.clear();
    EXPECT_EQ(FrameTemplateSearch::follow(probes, kRect, pictures.serve(), 0, 90, {}, {}, backward).size(), 45u);
    const std::vector<double> backFirst(backward.begin(), backward.begin() + 30);
    ASSERT_EQ(pictures.announced.size(), 6u);
    EXPECT_EQ(pictures.announced[3], (Requests{pictures.asked[4], backFirst}));
    EXPECT_EQ(pictures.announced[4], Requests{backFirst});
    EXPECT_EQ(pictures.announced[5], Requests{backFirst});

    // A search that loses its way mid-request hands that request's cells back too, with
    // the last frame it compared.
    pictures.shown.erase(probes[20]);
    pictures.handedBack.clear();
    EXPECT_EQ(search(pictures, probes).size(), 20u);
    ASSERT_EQ(pictures.handedBack.size(), 4u);
    EXPECT_EQ(pictures.handedBack[3].size(), 10u);

    std::stop_source stop;
    stop.request_stop();
    pictures.asked.clear();
    expectKeys(search(pictures, probes, stop.get_token()), {{0, kRect, false}});
    EXPECT_TRUE(pictures.asked.empty());

    EXPECT_TRUE(search(pictures, {}).empty());
    expectKeys(search(pictures, {0.5}), {{0.5, kRect, false}});
}

// Whatever the search announced beforehand, or however it ended, each batch of the
// recording's pictures is the gray of the frames shown at its times, at the gray frames'
// width and at the video's own.
TEST(FrameTemplateSearch, TheRecordingsPicturesAreItsGrayFramesWhateverWasAnnouncedBefore) {
    testing::TemporaryFolder folder;
    const ProjectContent content = testing::makeDiscRecording(folder.path(), 4, 2);
    const auto expectShown = [&](const std::map<double, GrayPicture>& pictures, const std::vector<double>& times) {
        std::map<double, GrabbedFrame> shown;
        grabFrames(times, content.segments, content.bundle, Size{double(FrameTemplateSearch::kWidestFullSize), 0},
                   [&](double t, std::optional<GrabbedFrame> still) { shown.emplace(t, *still); });
        ASSERT_EQ(pictures.size(), times.size());
        for (const double t : times) {
            ASSERT_TRUE(pictures.contains(t)) << t;
            EXPECT_EQ(pictures.at(t).time, shown.at(t).time) << t;
            EXPECT_EQ(pictures.at(t).gray, *makeGrayLevels(shown.at(t).image, FrameTemplateSearch::kGrayWidth)) << t;
            EXPECT_EQ(pictures.at(t).fullSize.width, 320) << t;
            EXPECT_EQ(pictures.at(t).fullSize, *makeGrayLevels(shown.at(t).image, 320)) << t;
        }
    };
    const FrameTemplateSearch::FramePictures pictures = FrameTemplateSearch::recordingPictures(content);
    const std::vector<double> first{0.5, 0.6}, announced{1.0, 1.1}, other{2.5, 2.1}, later{3.0, 3.2};
    const std::map<double, GrayPicture> a = pictures(first, {announced, later}, {}, {});
    expectShown(a, first);
    std::vector<std::vector<uint8_t>> spare;
    for (const auto& picture : a)
        spare.push_back(picture.second.gray.levels);
    // Another batch than the one announced, over another segment, in backward order.
    expectShown(pictures(other, {}, std::move(spare), {}), other);
    // Two requests announced at once are both read, in their order.
    expectShown(pictures(announced, {first, later}, {}, {}), announced);
    expectShown(pictures(first, {later}, {}, {}), first);
    expectShown(pictures(later, {{3.5}}, {}, {}), later);
    // The search ended: what it announced last is dropped, and asked for later it is read again.
    EXPECT_TRUE(pictures({}, {}, {}, {}).empty());
    expectShown(pictures({3.5}, {}, {}, {}), {3.5});
    // A search that ends announcing the next search's first request leaves it read.
    EXPECT_TRUE(pictures({}, {{1.0, 0.9}}, {}, {}).empty());
    expectShown(pictures({1.0, 0.9}, {}, {}, {}), {1.0, 0.9});
    // A stop ends the wait for a batch still being decoded; asked again, it is read again.
    std::vector<double> many;
    for (int i = 0; i < 60; ++i)
        many.push_back(i / 30.0);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_TRUE(pictures(many, {}, {}, stop.get_token()).empty());
    expectShown(pictures({0.5, 0.6}, {}, {}, {}), {0.5, 0.6});
}

}  // namespace
}  // namespace mirovan
