// Content following in the editor with the installed analysis, on recordings made by
// ffmpeg: the mask keeps to the picture under it as the screen scrolls, jumps and slides.
#include <gtest/gtest.h>

#include <QImage>

#include <sched.h>

#include <functional>
#include <optional>
#include <string>

#include "app/InstalledAnalysisEditor.h"
#include "media/MediaTestSupport.h"
#include "media/project/RecordedProject.h"
#include "model/mask/MaskTrack.h"

namespace mirovan {
namespace {

using namespace editortest;

// x264 and ffmpeg's filters share their work among as many threads as the process has
// cores, and x264's pictures differ with the count: on one thread each, a recording (and
// so what a follow finds in it) is the same on every machine.
void ffmpegOnOneThread(std::vector<std::string> arguments) {
    arguments.insert(arguments.end() - 1, {"-threads", "1"});
    arguments.insert(arguments.begin(), {"-filter_threads", "1", "-filter_complex_threads", "1"});
    test::ffmpeg(arguments);
}

constexpr int kWidth = 360, kHeight = 720;
constexpr double kSeconds = 3;

// Where the screen has scrolled to at `time`: 120 px a second, with a jump of 300 px at 2 s.
double scrolledAt(double time) { return std::floor(120 * time + 0.5) + (time >= 2 ? 300 : 0); }

// A bundle whose phone video is a tall picture of random 8-px cells scrolled as above.
ProjectBundle makeScrollingRecording(const std::filesystem::path& folder) {
    QImage tall(kWidth, 1400, QImage::Format_RGB32);
    std::uint32_t seed = 7;
    for (int y = 0; y < tall.height(); y += 8)
        for (int x = 0; x < kWidth; x += 8) {
            seed = seed * 1664525u + 1013904223u;
            const int v = int(seed >> 24);
            for (int dy = 0; dy < 8; ++dy)
                for (int dx = 0; dx < 8; ++dx)
                    tall.setPixel(x + dx, y + dy, qRgb(v, v, v));
        }
    const std::filesystem::path picture = folder / "tall.png";
    tall.save(QString::fromStdString(picture.string()));

    ProjectBundle bundle(folder / "Scrolling.mirovan");
    bundle.createRecordingDirectory();
    ffmpegOnOneThread({"-loop", "1", "-framerate", "30", "-i", picture.string(), "-vf",
                       "crop=360:720:0:'floor(120*t+0.5)+if(gte(t,2),300,0)',format=yuv420p", "-t",
                       std::to_string(kSeconds), "-c:v", "libx264", "-crf", "18", "-g", "30",
                       (bundle.recordingFolder() / "video-0.mov").string()});
    bundle.writeSegments({VideoSegment{"video-0.mov", 0, kSeconds, kWidth, kHeight}});
    ProjectMeta meta;
    meta.createdAt = Date::now();
    meta.videoSize = {kWidth, kHeight};
    meta.placement = {{800, 600}, {{300, 60}, {240, 480}}};
    meta.duration = kSeconds;
    ProjectBundle::writeMeta(meta, bundle.metaFile());
    ProjectBundle::writeEdits(test::plainEdits(kSeconds), bundle.editsFile());
    return bundle;
}

TEST(InstalledContentFollow, AMaskFollowsScrollingContentBothWaysAcrossAJump) {
    Folder folder;
    test::InstalledAnalysisEditor editor(makeScrollingRecording(folder.path()), folder.path() / "models");
    const auto& model = editor.model;

    MaskRegion mask;
    mask.start = 0;
    mask.end = 2.5;
    mask.rect = {{0.3, 0.7}, {0.3, 0.1}};
    model->edit(std::nullopt, [&](ProjectEdits& e) { e.masks.push_back(mask); });
    model->setPlayhead(1);
    model->following().followContent(mask.id);
    ASSERT_TRUE(model->following().maskTracking().get()) << "content following is offered";
    ASSERT_TRUE(editor.followEnds());

    const MaskRegion& followed = model->edits().masks.front();
    const auto keys = followed.track;
    ASSERT_GE(keys.size(), 70u) << "about every frame of 0…2.5 s";
    EXPECT_LT(keys.front().time, 0.05);
    EXPECT_GT(keys.back().time, 2.45);
    for (const MaskKey& key : keys) {
        const double expected = 0.7 - (scrolledAt(key.time) - scrolledAt(1)) / kHeight;
        EXPECT_NEAR(key.rect.minY(), expected, 2.0 / kHeight * 2) << "at " << key.time;
        EXPECT_NEAR(key.rect.minX(), 0.3, 0.006) << "at " << key.time;
        EXPECT_FALSE(key.isGuess) << "at " << key.time;
    }
}

// A phone video 720 x 1280 at 30 fps whose target's box is known on every frame, made by
// ffmpeg from pictures of random cells moved by whole pixels.
struct KnownMotion {
    std::string name;
    double seconds = 0;
    std::function<QRect(int frame)> box;  // the target's box on a frame, in video pixels
    std::function<bool(int frame)> visible;
    std::vector<std::string> ffmpegInputsAndFilter;  // with pictures made in `pictures`
    std::vector<std::pair<std::string, QImage>> pictures;
};

constexpr int kVideoWidth = 720, kVideoHeight = 1280;

QImage randomCells(int width, int height, int cell, std::uint32_t seed) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; y += cell)
        for (int x = 0; x < width; x += cell) {
            seed = seed * 1664525u + 1013904223u;
            const QRgb colour = qRgb(int(seed >> 24), int((seed >> 16) & 0xff), int((seed >> 8) & 0xff));
            for (int dy = 0; dy < cell && y + dy < height; ++dy)
                for (int dx = 0; dx < cell && x + dx < width; ++dx)
                    image.setPixel(x + dx, y + dy, colour);
        }
    return image;
}

// A 320 x 200 card sliding 140 px/s right and 200 px/s down over a still page, shown
// until `until` seconds.
KnownMotion slidingCard(double seconds, double until) {
    // By the frame's time (its number is one ahead in overlay's expressions), with a
    // margin against the rounding of n / 30.
    const auto x = [](int n) { return 40 + int(std::floor(140.0 * n / 30 + 0.001)); };
    const auto y = [](int n) { return 100 + int(std::floor(200.0 * n / 30 + 0.001)); };
    const std::string overlay =
        "[0][1]overlay=x='40+floor(140*t+0.001)':y='100+floor(200*t+0.001)':format=rgb:enable='lt(t," +
        std::to_string(until) + ")',format=yuv420p";
    return {"card",
            seconds,
            [=](int n) { return QRect(x(n), y(n), 320, 200); },
            [=](int n) { return n / 30.0 < until - 1e-9; },
            {"-loop", "1", "-framerate", "30", "-i", "page.bmp", "-loop", "1", "-framerate", "30", "-i", "card.bmp",
             "-filter_complex", overlay},
            {{"page.bmp", randomCells(kVideoWidth, kVideoHeight, 8, 3)}, {"card.bmp", randomCells(320, 200, 10, 5)}}};
}

// A page scrolled up 300 px/s; the target is a 320 x 200 part of it.
KnownMotion scrollingPage(double seconds) {
    return {"scroll",
            seconds,
            [](int n) { return QRect(200, 1000 - 10 * n, 320, 200); },
            [](int) { return true; },
            {"-loop", "1", "-framerate", "30", "-i", "page.bmp", "-vf", "crop=720:1280:0:'10*n',format=yuv420p"},
            {{"page.bmp", randomCells(kVideoWidth, kVideoHeight + 1000, 8, 9)}}};
}

ProjectBundle makeRecording(const std::filesystem::path& folder, const KnownMotion& motion) {
    std::filesystem::create_directories(folder);
    for (const auto& [name, picture] : motion.pictures)
        picture.save(QString::fromStdString((folder / name).string()));
    ProjectBundle bundle(folder / (motion.name + ".mirovan"));
    bundle.createRecordingDirectory();
    std::vector<std::string> arguments;
    for (const std::string& argument : motion.ffmpegInputsAndFilter)
        arguments.push_back(argument.ends_with(".bmp") ? (folder / argument).string() : argument);
    arguments.insert(arguments.end(), {"-t", std::to_string(motion.seconds), "-c:v", "libx264", "-preset", "ultrafast",
                                       "-crf", "18", "-g", "30", (bundle.recordingFolder() / "video-0.mov").string()});
    ffmpegOnOneThread(arguments);
    bundle.writeSegments({VideoSegment{"video-0.mov", 0, motion.seconds, kVideoWidth, kVideoHeight}});
    ProjectMeta meta;
    meta.createdAt = Date::now();
    meta.videoSize = {kVideoWidth, kVideoHeight};
    meta.placement = {{800, 600}, {{300, 60}, {240, 480}}};
    meta.duration = motion.seconds;
    ProjectBundle::writeMeta(meta, bundle.metaFile());
    ProjectBundle::writeEdits(test::plainEdits(motion.seconds), bundle.editsFile());
    return bundle;
}

Rect normalised(const QRect& box) {
    return {{double(box.x()) / kVideoWidth, double(box.y()) / kVideoHeight},
            {double(box.width()) / kVideoWidth, double(box.height()) / kVideoHeight}};
}

// The share of `box` (video pixels) inside the normalised rectangle.
double coveredShare(const QRect& box, const Rect& mask) {
    const double x0 = std::max<double>(box.left(), mask.minX() * kVideoWidth);
    const double x1 = std::min<double>(box.left() + box.width(), mask.maxX() * kVideoWidth);
    const double y0 = std::max<double>(box.top(), mask.minY() * kVideoHeight);
    const double y1 = std::min<double>(box.top() + box.height(), mask.maxY() * kVideoHeight);
    return std::max(0.0, x1 - x0) * std::max(0.0, y1 - y0) / (double(box.width()) * box.height());
}

// Every frame of a recording whose target's box is known: the mask, drawn on the box at
// the playhead and followed from there both ways, covers the target on every frame it
// is visible, and keeps the span the user gave it even where the target is gone.
TEST(InstalledContentFollow, TheFollowedMaskCoversItsTargetOnEveryFrameAndKeepsItsSpan) {
    struct Case {
        KnownMotion motion;
        double playhead;
        std::optional<double> gone;  // when the target leaves the screen
    };
    const std::vector<Case> cases{
        {slidingCard(2, 10), 1, {}}, {scrollingPage(2), 1, {}}, {slidingCard(2, 1.2), 0.5, 1.2}};
    for (const Case& c : cases) {
        Folder folder;
        const ProjectBundle made = makeRecording(folder.path(), c.motion);
        const std::string label = c.motion.name + " followed from " + std::to_string(c.playhead) + " s";
        test::InstalledAnalysisEditor editor(made, folder.path() / "models");
        const auto& model = editor.model;
        const int playheadFrame = int(std::lround(c.playhead * 30));
        MaskRegion mask;
        mask.start = 0;
        mask.end = c.motion.seconds;
        mask.rect = normalised(c.motion.box(playheadFrame));
        model->edit(std::nullopt, [&](ProjectEdits& e) { e.masks.push_back(mask); });
        model->setPlayhead(c.playhead);
        model->following().followContent(mask.id);
        ASSERT_TRUE(editor.followEnds()) << label;

        const MaskRegion& followed = model->edits().masks.front();
        EXPECT_EQ(followed.start, mask.start) << label;
        EXPECT_EQ(followed.end, mask.end) << label;
        ASSERT_FALSE(followed.track.empty()) << label;
        // Unsure only once the target is gone, from there to the end.
        const std::vector<MaskTrack::UnsureSpan> unsure = MaskTrack::unsureSpans(followed);
        ASSERT_EQ(unsure.size(), c.gone ? 1u : 0u) << label;
        if (c.gone) {
            EXPECT_NEAR(unsure[0].from, *c.gone, 0.05) << label;
            EXPECT_FALSE(unsure[0].seenAgain) << label;
        }
        const int frames = int(std::lround(c.motion.seconds * 30));
        int uncovered = 0;
        for (int n = 0; n < frames; ++n) {
            if (!c.motion.visible(n))
                continue;
            const double share = coveredShare(c.motion.box(n), MaskTrack::rectAt(followed, n / 30.0));
            if (share < 0.999) {
                ++uncovered;
                ADD_FAILURE() << label << ": frame " << n << " covered " << share;
            }
            if (uncovered > 5)
                break;
        }
    }
}

// The calling thread, and the programs it starts, on the first of its cores alone until
// destroyed; nothing when it has one core.
class OnOneCore {
public:
    OnOneCore() {
        CPU_ZERO(&m_cores);
        if (sched_getaffinity(0, sizeof m_cores, &m_cores) != 0 || CPU_COUNT(&m_cores) < 2)
            return;
        cpu_set_t first;
        CPU_ZERO(&first);
        for (int core = 0; core < CPU_SETSIZE; ++core)
            if (CPU_ISSET(core, &m_cores)) {
                CPU_SET(core, &first);
                break;
            }
        m_pinned = sched_setaffinity(0, sizeof first, &first) == 0;
    }
    ~OnOneCore() {
        if (m_pinned)
            sched_setaffinity(0, sizeof m_cores, &m_cores);
    }
    OnOneCore(const OnOneCore&) = delete;
    OnOneCore& operator=(const OnOneCore&) = delete;
    bool pinned() const { return m_pinned; }

private:
    cpu_set_t m_cores;
    bool m_pinned = false;
};

// The checksum of every decoded picture of the recording.
std::string decodedPictures(const ProjectBundle& bundle) {
    const auto result = test::runProgram({"ffmpeg", "-nostdin", "-v", "error", "-i",
                                          (bundle.recordingFolder() / "video-0.mov").string(), "-f", "framemd5", "-"});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    return result.output;
}

// The follows above are measured on these recordings: made on any number of cores, they
// hold the same pictures.
TEST(InstalledContentFollow, TheRecordingsAreTheSameOnOneCoreAsOnMany) {
    for (const KnownMotion& motion : {slidingCard(0.5, 10), scrollingPage(0.5)}) {
        Folder onOne, onMany;
        std::optional<ProjectBundle> madeOnOne;
        {
            const OnOneCore pinned;
            if (!pinned.pinned())
                GTEST_SKIP() << "one core only";
            madeOnOne = makeRecording(onOne.path(), motion);
        }
        const ProjectBundle madeOnMany = makeRecording(onMany.path(), motion);
        EXPECT_EQ(decodedPictures(*madeOnOne), decodedPictures(madeOnMany)) << motion.name;
    }
}

}  // namespace
}  // namespace mirovan
