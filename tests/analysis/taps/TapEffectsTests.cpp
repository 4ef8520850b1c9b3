#include "analysis/taps/TapEffects.h"

#include <gtest/gtest.h>

#include <QImage>

#include "media/MediaTestSupport.h"

namespace mirovan {
namespace {

namespace fs = std::filesystem;

// A 3 s recording segment made by ffmpeg from a lavfi source graph.
VideoSegment makeSegment(const test::TemporaryFolder& bundle, const std::string& name, const std::string& graph,
                         double start = 0) {
    fs::create_directories(bundle / "recording");
    const auto result = test::runProgram({"ffmpeg", "-v", "error", "-y", "-f", "lavfi", "-i", graph, "-t", "3", "-r",
                                          "30", "-c:v", "libx264", "-pix_fmt", "yuv420p",
                                          (bundle.path() / "recording" / name).string()});
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    VideoSegment segment;
    segment.file = name;
    segment.start = start;
    segment.end = start + 3;
    segment.width = 180;
    segment.height = 400;
    return segment;
}

TouchGesture tap(double start, double reach = 0.01) { return {start, start + 0.1, {0.5, 0.5}, {0.5, 0.5}, reach}; }

TEST(TapEffectsTest, AScreenSwitchIsANavigationASmallChangeIsLocalAndAStillScreenIsNothing) {
    test::TemporaryFolder folder;
    const ProjectBundle bundle(folder.path());
    // Red until 1.5 s, then blue: another screen. Seconds 3 to 6: a grey screen on which
    // a small white box appears at 4.5 s. Seconds 6 to 9: grey throughout.
    const std::vector<VideoSegment> segments{
        makeSegment(folder, "switch.mp4", "color=c=red:s=180x400:d=1.5[a];color=c=blue:s=180x400:d=1.5[b];[a][b]concat"),
        makeSegment(folder, "box.mp4",
                    "color=c=gray:s=180x400:d=3,drawbox=x=60:y=100:w=30:h=30:color=white:t=fill:enable='gte(t,1.5)'", 3),
        makeSegment(folder, "still.mp4", "color=c=gray:s=180x400:d=3", 6)};
    const std::vector<TouchGesture> gestures{tap(1.0), tap(4.0), tap(7.0),
                                             tap(7.5, 0.05),  // a drag
                                             tap(8.5),        // its after-picture would lie past the segment
                                             tap(-1)};        // before every segment
    const std::map<double, TapEffect> effects = classifyTapEffects(gestures, segments, bundle);
    EXPECT_EQ(effects, (std::map<double, TapEffect>{
                           {1.0, TapEffect::navigation}, {4.0, TapEffect::local}, {7.0, TapEffect::nothing}}));
}

TEST(TapEffectsTest, TheShareOfChangedBytesDecides) {
    const std::vector<std::uint8_t> base(72 * 160, 100);
    const auto changed = [&](std::size_t count, int by) {
        std::vector<std::uint8_t> look = base;
        for (std::size_t i = 0; i < count; ++i)
            look[i] = static_cast<std::uint8_t>(100 + by);
        return look;
    };
    const std::size_t half = 58;  // the fewest bytes that are 0.5 % of 11,520 or more
    EXPECT_EQ(compareTapLooks(base, changed(half, 25)), TapEffect::local);
    EXPECT_EQ(compareTapLooks(base, changed(half - 1, 25)), TapEffect::nothing);
    EXPECT_EQ(compareTapLooks(base, changed(72 * 160, 24)), TapEffect::nothing);  // exactly 24 levels is no change
    EXPECT_EQ(compareTapLooks(base, changed(4032, 30)), TapEffect::navigation);
    EXPECT_EQ(compareTapLooks(base, changed(4031, 30)), TapEffect::local);
    EXPECT_EQ(compareTapLooks({}, base), TapEffect::nothing);

    QImage frame(360, 780, QImage::Format_ARGB32_Premultiplied);
    frame.fill(Qt::white);
    const std::vector<std::uint8_t> look = tapLook(frame);
    ASSERT_EQ(look.size(), 72u * 160u);
    EXPECT_EQ(look.front(), 255);
}

}  // namespace
}  // namespace mirovan
