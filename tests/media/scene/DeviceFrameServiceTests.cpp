/*
 * Runs the frame service against skins generated in a temporary folder, from discovery through
 * picture reading to mask caching. The fixture supplies a hand-driven main executor and a
 * one-thread pool, so a test decides when finished work is applied. The usual pattern is to ask,
 * get an empty or generic answer, drain the background, then ask again for the real one. Skins
 * must be written before the service is built, because discovery is drained during construction in
 * makeService. Tests about bad pictures change the files only after discovery has found the skins.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <sys/stat.h>

#include "media/MediaTestSupport.h"
#include "media/scene/DeviceFrameService.h"
#include "media/scene/GeneratedSkin.h"
#include "platform/core/ManualExecutor.h"
#include "platform/core/ThreadPool.h"

namespace fs = std::filesystem;

namespace mirovan {
namespace {

using test::GeneratedSkin;

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnvironment {
public:
    // The name pointer is kept without copying, so it must outlive the object; the callers pass
    // string literals. An empty optional removes the variable instead of setting it.
    ScopedEnvironment(const char* name, const std::optional<std::string>& value) : m_name(name) {
        // The old value is copied into a string before the change, because setenv and unsetenv may
        // invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name))
            m_old = old;
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    // A variable that did not exist before is removed again, which is different from leaving it
    // set to an empty string.
    ~ScopedEnvironment() { m_old ? ::setenv(m_name, m_old->c_str(), 1) : ::unsetenv(m_name); }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

std::vector<std::string> idsOf(const std::vector<DeviceSkin>& skins) {
    std::vector<std::string> ids;
    for (const auto& skin : skins)
        ids.push_back(skin.id);
    return ids;
}

// A service made in a test body is a local there, so it is destroyed before the executor, pool and
// folder it was given.
class DeviceFrameServiceTest : public ::testing::Test {
protected:
    // A service whose skins have been discovered.
    std::unique_ptr<DeviceFrameService> makeService(std::vector<fs::path> roots) {
        // Draining here lets the discovery queued by the constructor finish, so tests start with
        // the skin list known.
        auto service = std::make_unique<DeviceFrameService>(main, pool, roots, SkinMaskStore(temp / "cache"));
        drainBackground();
        return service;
    }
    bool pumpUntil(const std::function<bool()>& done) { return main.runUntil(done); }
    // The frame once the pictures it asks for have been read.
    ResolvedFrame resolvedAfterReading(DeviceFrameService& service, const FrameViewerState& viewer,
                                       const Appearance& look) {
        // The first call is made only to start the reading and its result is dropped; the second
        // sees what the drain delivered.
        service.resolvedFrame(viewer, look);
        drainBackground();
        return service.resolvedFrame(viewer, look);
    }
    // Waits for the work already on the (one-thread) pool and applies what it handed back.
    void drainBackground() {
        // The flag is shared with the task, so the task can still write to it if the wait below
        // gives up first. With one thread, tasks run in turn, so a set flag means everything
        // posted earlier has run.
        auto passed = std::make_shared<std::atomic<bool>>(false);
        pool.post([passed] { *passed = true; });
        // A failed ASSERT leaves only this helper, not the calling test, and it compiles only
        // because the helper returns void.
        ASSERT_TRUE(pumpUntil([&] { return passed->load(); }));
        // The flag proves the pool is done, but results posted to the main executor may still be
        // queued, so they are run here.
        main.runUntilIdle();
    }

    // Members are destroyed in reverse order, so the pool goes first and the temporary folder
    // last.
    test::TemporaryFolder temp;
    ManualExecutor main;
    ThreadPool pool{1};
};

TEST_F(DeviceFrameServiceTest, SkinsUnderATemporaryAndroidHomeAreFoundNamedAndMatched) {
    GeneratedSkin::write(temp / "sdk/skins/pixel_test/default");
    GeneratedSkin::write(temp / "sdk/skins/pixel_test/closed", true, 28, 56);
    GeneratedSkin::write(temp / "sdk/skins/tv_test");
    GeneratedSkin::write(temp / "home/Android/Sdk/skins/pixel_test");  // a later root loses
    GeneratedSkin::write(temp / "home/Android/Sdk/skins/pixel_10_test");
    GeneratedSkin::write(temp / "resources/skins/pixel_9_test");

    // The variables must be set before standardSkinRoots is called below. They stay in force until
    // the test ends, then are restored in reverse order.
    const ScopedEnvironment home("HOME", (temp / "home").string());
    const ScopedEnvironment androidHome("ANDROID_HOME", (temp / "sdk").string());
    const ScopedEnvironment sdkRoot("ANDROID_SDK_ROOT", std::nullopt);
    const auto service = makeService(DeviceFrameService::standardSkinRoots(temp / "resources"));

    // Numbers in ids sort by value, so 9 comes before 10. A "default" subfolder takes its parent's
    // id, while "closed" adds a suffix. The tv_test skin was written but is left out.
    EXPECT_EQ(idsOf(service->skins().get()),
              (std::vector<std::string>{"pixel_9_test", "pixel_10_test", "pixel_test", "pixel_test_closed"}));
    EXPECT_TRUE(service->hasSkins().get());
    const DeviceSkin& open = service->skins().get()[2];
    // This path also shows which duplicate won: the one under ANDROID_HOME, not the one under
    // HOME.
    EXPECT_EQ(open.backImagePath, fs::canonical(temp / "sdk/skins/pixel_test/default/back.png"));
    EXPECT_EQ(DeviceSkin::displayName(service->skins().get()[3].id), "Pixel Test (Closed)");

    Appearance look;
    FrameViewerState viewer;
    viewer.deviceModel = "Pixel Test";
    // 240 × 560 has the ratio 3/7, the same as the open skin's 24 × 56 display. The 280 × 560 used
    // further down is 1/2, like the closed skin's 28 × 56.
    viewer.videoSize = {240, 560};
    auto frame = service->resolvedFrame(viewer, look);
    EXPECT_TRUE(std::holds_alternative<ResolvedFrame::Generic>(frame.frame)) << "until the background is read";
    frame = resolvedAfterReading(*service, viewer, look);
    ASSERT_TRUE(std::holds_alternative<ResolvedFrame::Skin>(frame.frame));
    EXPECT_EQ(std::get<ResolvedFrame::Skin>(frame.frame).skin.id, "pixel_test");

    viewer.videoSize = {280, 560};  // folded: only the closed skin fits
    frame = resolvedAfterReading(*service, viewer, look);
    ASSERT_TRUE(std::holds_alternative<ResolvedFrame::Skin>(frame.frame));
    EXPECT_EQ(std::get<ResolvedFrame::Skin>(frame.frame).skin.id, "pixel_test_closed");

    viewer.videoSize = {560, 240};
    viewer.displayRotation = ScreenRotation::quarter;
    // No drain is needed: turned upright, the video is 240 × 560 again, and the open skin's
    // background was read for the first case.
    frame = service->resolvedFrame(viewer, look);
    ASSERT_TRUE(std::holds_alternative<ResolvedFrame::Skin>(frame.frame));
    const auto& turned = std::get<ResolvedFrame::Skin>(frame.frame).skin;
    EXPECT_EQ(turned.rotation, ScreenRotation::quarter);
    EXPECT_EQ(turned.canvasSize, (Size{80, 40}));
    const FrameMetrics metrics = frame.metrics();
    // Margins are fractions of the turned 56 × 24 display. The upright skin has 12 above and below
    // its screen and 8 on either side, so a quarter turn gives 12/56 at the left and 8/24 at the
    // top.
    EXPECT_DOUBLE_EQ(metrics.left, 12.0 / 56.0);
    EXPECT_DOUBLE_EQ(metrics.top, 8.0 / 24.0);

    // An explicit generic choice wins even though a matching skin is loaded.
    look.frameSelection = FrameSelection::generic();
    EXPECT_TRUE(std::holds_alternative<ResolvedFrame::Generic>(service->resolvedFrame(viewer, look).frame));
}

// The root folder does not exist, which simply yields no skins.
TEST_F(DeviceFrameServiceTest, GenericAndIPhoneFrames) {
    const auto service = makeService({temp / "nothing"});
    EXPECT_FALSE(service->hasSkins().get());
    Appearance look;
    look.genericFrame.bezel = 12;
    const DisplayCutout reported{0.4, 0.05, 0.1, 0.04, ScreenRotation::natural};

    const struct {
        ScreenRotation rotation;
        std::optional<DisplayCutout> reported, expected;
    } cases[] = {
        {ScreenRotation::natural, std::nullopt, std::nullopt},
        {ScreenRotation::natural, reported, reported},
        {ScreenRotation::quarter, std::nullopt, DisplayCutout{0.5, 0.081, 0.07, 0.07, ScreenRotation::quarter}},
        {ScreenRotation::half, reported, DisplayCutout{0.4, 0.05, 0.1, 0.04, ScreenRotation::half}},
    };
    for (const auto& c : cases) {
        FrameViewerState viewer;
        viewer.displayRotation = c.rotation;
        viewer.displayCutout = c.reported;
        const auto frame = service->resolvedFrame(viewer, look);
        ASSERT_TRUE(std::holds_alternative<ResolvedFrame::Generic>(frame.frame));
        const auto& generic = std::get<ResolvedFrame::Generic>(frame.frame);
        EXPECT_EQ(generic.style, look.genericFrame);
        EXPECT_EQ(generic.cutout, c.expected);
        // The inset depends on the bezel of 12, and stays the same for each rotation and cutout in
        // the table.
        EXPECT_DOUBLE_EQ(frame.metrics().insetPerShortSide, 0.03375);
    }

    FrameViewerState iPhone;
    iPhone.isShowingIPhone = true;
    iPhone.videoSize = {1179, 2556};
    // An iPhone gets its own frame even while a skin is selected by name.
    look.frameSelection = FrameSelection::skin("pixel_test");
    const auto frame = service->resolvedFrame(iPhone, look);
    ASSERT_TRUE(std::holds_alternative<ResolvedFrame::IPhone>(frame.frame));
    EXPECT_EQ(std::get<ResolvedFrame::IPhone>(frame.frame).display, IPhoneDisplay::forVideoSize(1179, 2556));
}

// Each skin brings two arrivals, first its background and then its masks, so skin i (from 0) ends
// at 2i + 2 and five skins end at 10.
TEST_F(DeviceFrameServiceTest, MasksArriveLaterAndAreKeptForFourSkins) {
    for (int i = 1; i <= 5; ++i)
        GeneratedSkin::write(temp / "skins" / ("s" + std::to_string(i)));
    const auto service = makeService({temp / "skins"});
    const auto& skins = service->skins().get();
    ASSERT_EQ(skins.size(), 5u);
    int arrivals = 0;
    const Connection counting = service->imagesChanged().connect([&] { ++arrivals; });

    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(service->images(skins[i])) << "the background is read on the background executor";
        ASSERT_TRUE(pumpUntil([&] { return arrivals == 2 * i + 1; }));
        // This request finds the background ready and sets off the mask work, whose end is the
        // second arrival.
        const auto images = service->images(skins[i]);
        ASSERT_TRUE(images);
        EXPECT_EQ(images->back.size(), QSize(40, 80));
        EXPECT_FALSE(images->masks) << "returned at once, before the masks exist";
        service->images(skins[i]);  // a second request while one is running starts nothing
        ASSERT_TRUE(pumpUntil([&] { return arrivals == 2 * i + 2; }));
        const auto ready = service->images(skins[i]);
        ASSERT_TRUE(ready && ready->masks);
        EXPECT_TRUE(ready->masks->screenMask);
    }
    // Draining first lets any surplus arrival show up in the count. The count is checked before
    // the requests below, which could start new work.
    drainBackground();
    EXPECT_EQ(arrivals, 10) << "repeated requests for a skin in the works start nothing";
    // Only the masks were dropped from memory; the background must still be held, since the result
    // is dereferenced directly.
    EXPECT_FALSE(service->images(skins[0])->masks) << "the fifth skin's masks replaced the others";
    EXPECT_TRUE(service->images(skins[4])->masks);
    // The mask files of the first skin remain on disk after its masks have left memory.
    EXPECT_TRUE(fs::exists(SkinMaskStore(temp / "cache").maskFolder(skins[0]) / "silhouette.png"));
}

TEST_F(DeviceFrameServiceTest, AFailedBackgroundRestsAndIsTriedAgainLater) {
    GeneratedSkin::write(temp / "skins/pixel_test");
    const auto service = makeService({temp / "skins"});
    const DeviceSkin skin = service->skins().get().at(0);
    const fs::path back = temp / "skins/pixel_test/back.png";
    // The picture is moved away after discovery, so the skin is known but its background cannot be
    // read.
    fs::rename(back, temp / "aside.png");

    Appearance look;
    look.frameSelection = FrameSelection::skin("pixel_test");
    FrameViewerState viewer;
    viewer.videoSize = {24, 56};
    EXPECT_TRUE(std::holds_alternative<ResolvedFrame::Generic>(service->resolvedFrame(viewer, look).frame));
    EXPECT_FALSE(service->thumbnail(skin));
    drainBackground();
    EXPECT_TRUE(std::holds_alternative<ResolvedFrame::Generic>(service->resolvedFrame(viewer, look).frame));
    EXPECT_FALSE(service->thumbnail(skin));

    fs::rename(temp / "aside.png", back);
    // The file is back, but the earlier failure still holds, so these requests must not cause a
    // new read.
    EXPECT_FALSE(service->images(skin));
    EXPECT_FALSE(service->thumbnail(skin));
    drainBackground();
    EXPECT_FALSE(service->images(skin)) << "not read again at once";
    // This moves the manual clock past the rest period without real waiting. The frame and the
    // thumbnail are then both requested, as each has to be read again.
    main.advance(DeviceFrameService::kRetryFailedAfter);
    service->resolvedFrame(viewer, look);
    EXPECT_FALSE(service->thumbnail(skin));
    drainBackground();
    EXPECT_TRUE(std::holds_alternative<ResolvedFrame::Skin>(service->resolvedFrame(viewer, look).frame))
        << "one failed read does not disable the skin for good";
    const auto thumbnail = service->thumbnail(skin);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->pointSize, QSize(40, 80));
}

// Opening a FIFO to read can block until a writer appears, and /dev/zero never ends. Either would
// occupy the only pool thread, and the drain would not finish.
TEST_F(DeviceFrameServiceTest, PicturesThatAreNoRegularFilesAreRefusedWithoutWaiting) {
    GeneratedSkin::write(temp / "skins/fifo");
    GeneratedSkin::write(temp / "skins/zero");
    const auto service = makeService({temp / "skins"});
    const DeviceSkin fifo = service->skins().get().at(0);
    const DeviceSkin zero = service->skins().get().at(1);
    // The generated file has to go first, because mkfifo and create_symlink both fail on an
    // existing path.
    fs::remove(fifo.backImagePath);
    ASSERT_EQ(::mkfifo(fifo.backImagePath.c_str(), 0600), 0);
    fs::remove(zero.backImagePath);
    fs::create_symlink("/dev/zero", zero.backImagePath);

    for (const DeviceSkin& skin : {fifo, zero}) {
        EXPECT_FALSE(service->images(skin));
        EXPECT_FALSE(service->thumbnail(skin));
        drainBackground();  // returns: nothing blocked or read without end
        EXPECT_FALSE(service->images(skin)) << skin.id;
        EXPECT_FALSE(service->thumbnail(skin)) << skin.id;
    }
}

// Three requests lead to one arrival: the repeat for the framed skin joins the running work, and
// the plain skin announces nothing.
TEST_F(DeviceFrameServiceTest, ThumbnailMasksAreMadeOnce) {
    GeneratedSkin::write(temp / "skins/framed");
    GeneratedSkin::write(temp / "skins/plain", false);
    const auto service = makeService({temp / "skins"});
    const DeviceSkin framed = service->skins().get().at(0);
    const DeviceSkin plain = service->skins().get().at(1);
    int arrivals = 0;
    const Connection counting = service->thumbnailsChanged().connect([&] { ++arrivals; });

    EXPECT_FALSE(service->thumbnailMask(framed));
    EXPECT_FALSE(service->thumbnailMask(framed));
    EXPECT_FALSE(service->thumbnailMask(plain));
    ASSERT_TRUE(pumpUntil([&] { return arrivals == 1; }));
    // Waiting again after the first arrival gives a wrongly started second one the chance to be
    // counted.
    drainBackground();
    EXPECT_EQ(arrivals, 1);
    const auto mask = service->thumbnailMask(framed);
    ASSERT_TRUE(mask);
    // The mask has the size of the 24 × 56 display, not of the 40 × 80 background.
    EXPECT_EQ(mask->size(), QSize(24, 56));
    EXPECT_FALSE(service->thumbnailMask(plain)) << "a skin without an overlay has no screen mask";
}

TEST_F(DeviceFrameServiceTest, PrewarmFillsTheCacheForSkinsOfTheVideoAspect) {
    GeneratedSkin::write(temp / "skins/tall", true, 24, 52);  // 6/13
    GeneratedSkin::write(temp / "skins/wide", true, 24, 24);
    const auto service = makeService({temp / "skins"});
    const SkinMaskStore store(temp / "cache");
    const DeviceSkin tall = service->skins().get().at(0);
    const DeviceSkin wide = service->skins().get().at(1);

    // A size of zero stands for a video not yet known; the tall skin is still warmed, and the wide
    // one with ratio 1 is not.
    service->prewarmMasks({0, 0});
    ASSERT_TRUE(pumpUntil([&] { return fs::exists(store.maskFolder(tall) / "silhouette.png"); }));
    // The silhouette may appear before the warming task has ended, so the drain keeps that task
    // from writing into the folder while it is deleted.
    drainBackground();
    fs::remove_all(store.maskFolder(tall));

    // Asked before the skins are found, warming waits for them.
    const auto early = std::make_unique<DeviceFrameService>(main, pool, std::vector<fs::path>{temp / "skins"},
                                                            SkinMaskStore(temp / "cache"));
    // This service was built without makeService, so nothing has been drained and the request
    // comes ahead of discovery's results.
    early->prewarmMasks({0, 0});
    ASSERT_TRUE(pumpUntil([&] { return fs::exists(store.maskFolder(tall) / "silhouette.png"); }));
    drainBackground();
    EXPECT_FALSE(fs::exists(store.maskFolder(wide)));
    EXPECT_FALSE(service->images(tall));
    drainBackground();
    EXPECT_FALSE(service->images(tall)->masks) << "warming fills only the disk cache";
}

}  // namespace
}  // namespace mirovan
