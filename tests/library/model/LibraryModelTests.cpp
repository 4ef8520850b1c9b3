/*
 * Tests the model behind the project library: which folders it lists, in what order, with what
 * lengths and titles, and how search and trash behave. Bundles are written to a temporary folder,
 * and both executors are run by hand, so a reload shows its results only once settle() has emptied
 * them. The trash is a callback that moves the bundle out of the library folder, or throws when a
 * test asks for it. The last two tests cover the texts for lengths and dates on their own, with
 * values no real recording would have.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QLocale>

#include <fstream>

#include "library/model/LibraryModel.h"
#include "library/model/MediaTimeText.h"
#include "media/project/MedialessBundle.h"
#include "model/project/edit/ProjectEdits.h"
#include "platform/TemporaryFolder.h"
#include "platform/core/ManualExecutor.h"

namespace mirovan {
namespace {

// Dates shown as in the United States, on UTC clocks, for the length of a test.
class AmericanUtcClock {
public:
    // The locale member is default-constructed before this body runs, so it holds the earlier
    // default for the destructor to restore. Whether TZ was set is kept apart from its value,
    // because an empty TZ and a missing one both read as an empty byte array.
    AmericanUtcClock() : m_zone(qgetenv("TZ")), m_hadZone(qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", "UTC");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    ~AmericanUtcClock() {
        QLocale::setDefault(m_locale);
        if (m_hadZone)
            qputenv("TZ", m_zone);
        else
            qunsetenv("TZ");
    }

private:
    QLocale m_locale;
    QByteArray m_zone;
    bool m_hadZone;
};

class LibraryModelTest : public ::testing::Test {
protected:
    // A bundle without media whose meta.json says what is given.
    ProjectBundle bundle(const std::string& name, double createdAt, double duration = 30,
                         std::optional<std::string> deviceModel = std::nullopt, bool imported = false,
                         bool isIPhone = false) {
        // The helper takes the name without its extension, so "New.mirovan" is passed on as "New".
        ProjectBundle made = test::makeMedialessBundle(root, duration, {}, std::filesystem::path(name).stem().string());
        ProjectMeta meta;
        meta.createdAt = {createdAt};
        meta.duration = duration;
        meta.deviceModel = std::move(deviceModel);
        meta.isIPhone = isIPhone;
        if (imported)
            meta.source = ProjectSource::imported;
        // Written after the helper has made the bundle, so these values are the ones the library
        // reads.
        ProjectBundle::writeMeta(meta, made.metaFile());
        return made;
    }

    // The document is written from fresh edits, so whatever edits the bundle had before are
    // replaced, not merged.
    void writeSlices(const ProjectBundle& target, std::vector<ClipSlice> slices) {
        ProjectEdits edits;
        edits.slices = std::move(slices);
        ProjectBundle::writeEdits(edits, target.editsFile());
    }

    // Work on one executor may post more to the other, so both are run in turn until a round in
    // which neither had anything to do.
    void settle() {
        while (background.runUntilIdle() + main.runUntilIdle() > 0) {
        }
    }

    std::vector<std::string> names() const {
        std::vector<std::string> listed;
        for (const LibraryItem& item : library.items.get())
            listed.push_back(item.bundle.url().filename().string());
        return listed;
    }

    // The library comes last because its settings and its trash callback use the members above,
    // which must be built before it and outlive it.
    testing::TemporaryFolder folder;
    std::filesystem::path root = folder / "Mirovan";
    ManualExecutor main;
    ManualExecutor background;
    std::vector<std::filesystem::path> trashed;
    bool trashFails = false;
    LibraryModel library{{main, background, root,
                          [this](const std::filesystem::path& bundle) {
                              // The throw comes before the path is noted, so the trashed list
                              // holds only bundles that were handed over without a failure.
                              if (trashFails)
                                  throw std::runtime_error("no trash");
                              trashed.push_back(bundle);
                              // Moving the bundle out of the root makes the next reload miss it,
                              // as a real trash would.
                              std::filesystem::rename(bundle, folder / bundle.filename());
                          },
                          [](const std::filesystem::path&) {}}};
};

TEST_F(LibraryModelTest, ListsReadableBundlesNewestFirstAndSkipsHostileEntriesWithoutBlocking) {
    // The creation times 100, 300 and 200 are out of order on purpose, so the listing cannot come
    // out right just by following the order of writing.
    bundle("Old.mirovan", 100, 12);
    writeSlices(bundle("New.mirovan", 300, 40), {ClipSlice{.start = 0, .end = 10}});
    bundle("Middle.mirovan", 200, 25);
    // Not projects: another extension's letter case, a plain folder, a file.
    std::filesystem::rename(bundle("Upper.mirovan", 400).url(), root / "Upper.MIROVAN");
    // The extension is right, but there is no meta.json inside, so it cannot be read as a project.
    std::filesystem::create_directories(root / "Empty.mirovan");
    std::filesystem::create_directories(root / "Exports");
    std::ofstream(root / "Movie.mirovan") << "not a folder";
    // A pipe would block a plain read forever; a link to a device reads without end.
    std::filesystem::create_directories(root / "Fifo.mirovan");
    ASSERT_EQ(::mkfifo((root / "Fifo.mirovan" / "meta.json").c_str(), 0600), 0);
    std::filesystem::create_directories(root / "Zero.mirovan");
    std::filesystem::create_symlink("/dev/zero", root / "Zero.mirovan" / "meta.json");
    // Edits too large to read, or nested past any honest depth, fall back to the recorded length.
    const ProjectBundle huge = bundle("Huge.mirovan", 50, 7);
    std::ofstream(huge.url() / "project.json") << "{}";
    // 200 << 20 is 209,715,200 bytes. Resizing sets the length without writing the content, so the
    // test stays quick.
    std::filesystem::resize_file(huge.url() / "project.json", 200 << 20);
    const ProjectBundle deep = bundle("Deep.mirovan", 60, 9);
    // Ten thousand nested arrays would exhaust the stack of a parser that recurses without a
    // limit.
    std::ofstream(deep.url() / "project.json") << std::string(10000, '[') << std::string(10000, ']');

    library.reload();
    EXPECT_TRUE(library.items.get().empty()) << "the folder is read on the background executor";
    settle();
    // Newest first by creation time: 300, 200, 100, 60, 50. Upper has 400 and would lead the list
    // if its extension were accepted.
    EXPECT_EQ(names(), (std::vector<std::string>{"New.mirovan", "Middle.mirovan", "Old.mirovan", "Deep.mirovan",
                                                 "Huge.mirovan"}));
    std::vector<double> durations;
    for (const LibraryItem& item : library.items.get())
        durations.push_back(item.editedDuration);
    // Only New has an edit document; the others show their recorded length.
    EXPECT_EQ(durations, (std::vector<double>{10, 25, 12, 9, 7}));
}

// A huge edit document is read last: every card shows as soon as the metadata is in,
// the small documents' lengths before the huge one is decoded.
TEST_F(LibraryModelTest, ListsWhatHasBeenReadBeforeAHugeEditDocument) {
    const ProjectBundle huge = bundle("Huge.mirovan", 300, 40);
    writeSlices(huge, {ClipSlice{.start = 0, .end = 20}});
    // White space after a JSON document is allowed, so 3 MiB of blanks make it huge without
    // changing its slices.
    std::ofstream(huge.url() / "project.json", std::ios::app) << std::string(3 << 20, ' ');
    writeSlices(bundle("Small.mirovan", 200, 30), {ClipSlice{.start = 0, .end = 10}});
    std::vector<std::vector<double>> shown;
    // The observer keeps each listing that is published, not just the last, and it is not called
    // with the value present when it is attached.
    const Connection watch = library.items.observe([&](const std::vector<LibraryItem>& items) {
        std::vector<double> lengths;
        for (const LibraryItem& item : items)
            lengths.push_back(item.editedDuration);
        shown.push_back(lengths);
    });
    library.reload();
    settle();
    // Huge is newer and comes first. The recorded lengths 40 and 30 show at once, then Small's
    // edited 10 replaces 30, and last Huge's edited 20 replaces 40.
    EXPECT_EQ(shown, (std::vector<std::vector<double>>{{40, 30}, {40, 10}, {20, 10}}));

    // Read again unchanged, nothing changes on the way.
    shown.clear();
    library.reload();
    settle();
    EXPECT_TRUE(shown.empty());
}

// A slice lasts its span divided by its speed: ten seconds at speed 2 take 5, and three more at
// normal speed make 8. An edit document without slices gives 0, not the recorded length.
TEST_F(LibraryModelTest, EditedLengthSumsTheSlicesAtTheirSpeeds) {
    const struct {
        std::vector<ClipSlice> slices;
        double length;
    } cases[] = {
        {{}, 0},
        {{ClipSlice{.start = 0, .end = 10}}, 10},
        {{ClipSlice{.start = 0, .end = 10, .speed = 2}, ClipSlice{.start = 10, .end = 13}}, 8},
    };
    for (const auto& example : cases) {
        // The recorded length of 99 is expected in none of the cases, so falling back to it would
        // be noticed.
        const ProjectBundle project = bundle("Edited.mirovan", 1, 99);
        writeSlices(project, example.slices);
        library.reload();
        settle();
        ASSERT_EQ(library.items.get().size(), 1u);
        EXPECT_DOUBLE_EQ(library.items.get()[0].editedDuration, example.length);
    }
}

TEST_F(LibraryModelTest, EqualCreationTimesKeepTheFolderListingsOrder) {
    for (const char* name : {"A.mirovan", "B.mirovan", "C.mirovan", "D.mirovan"})
        bundle(name, 500);
    // The order of a directory listing is unspecified, so the expected names are read from the
    // disk instead of being written out. Sorting by time must then leave equal entries where they
    // were.
    std::vector<std::string> listing;
    for (const auto& entry : std::filesystem::directory_iterator(root))
        listing.push_back(entry.path().filename().string());
    library.reload();
    settle();
    EXPECT_EQ(names(), listing);
}

TEST_F(LibraryModelTest, TitlesAndSubtitlesFollowTheSourceAndTheDevice) {
    // Has to live until the last title is compared, as the date text depends on both the locale
    // and the time zone.
    const AmericanUtcClock clock;
    bundle("Pixel.mirovan", 10, 5, "Pixel 8");
    bundle("Android.mirovan", 20, 5);
    bundle("Screen Demo.mirovan", 30, 5, std::nullopt, true, true);
    library.reload();
    settle();
    // Newest first puts the imported project at 0, the one without a device model at 1 and the
    // Pixel at 2.
    const auto& items = library.items.get();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].title(), QStringLiteral("Screen Demo"));
    EXPECT_EQ(items[0].subtitle(), QStringLiteral("Imported \u00B7 iPhone"));
    // Twenty seconds into 2001, the documents' reference date.
    EXPECT_EQ(items[1].title(), QStringLiteral("Jan 1, 2001, 12:00\u202FAM"));
    EXPECT_EQ(items[1].subtitle(), QStringLiteral("Android"));
    EXPECT_EQ(items[2].subtitle(), QStringLiteral("Pixel 8"));
}

// The search text may match in the middle of words and across a space, as "out fl" does in
// "Checkout Flow", and its letter case does not matter. An imported project has its name as title,
// so a search for the date does not find it.
TEST_F(LibraryModelTest, SearchTrimsSpacesAndComparesTitleNameAndDeviceModelOnly) {
    const AmericanUtcClock clock;
    bundle("Pixel.mirovan", 10, 5, "Pixel 8 Pro");
    bundle("Plain.mirovan", 20, 5);
    bundle("Checkout Flow.mirovan", 30, 5, std::nullopt, true);
    library.reload();
    settle();
    const struct {
        std::string search;
        std::vector<std::string> found;
    } cases[] = {
        {"", {"Checkout Flow.mirovan", "Plain.mirovan", "Pixel.mirovan"}},
        {" \t ", {"Checkout Flow.mirovan", "Plain.mirovan", "Pixel.mirovan"}},
        {"  8 pro\t", {"Pixel.mirovan"}},
        {"PIXEL", {"Pixel.mirovan"}},
        {"out fl", {"Checkout Flow.mirovan"}},
        // The recorded projects' titles are their dates, month names and all.
        {"jan 1, 2001", {"Plain.mirovan", "Pixel.mirovan"}},
        // The card shows "Android" and "Imported · ", but neither is searched.
        {"Android", {}},
        {"Imported", {}},
    };
    for (const auto& example : cases) {
        // The filtered list follows the search text directly, with no reload or settling between
        // the cases.
        library.search = example.search;
        std::vector<std::string> found;
        for (const LibraryItem& item : library.filteredItems())
            found.push_back(item.bundle.url().filename().string());
        EXPECT_EQ(found, example.found) << '"' << example.search << '"';
    }
}

TEST_F(LibraryModelTest, AReloadThatFindsNothingNewAndAnUnchangedSearchNotifyNoOne) {
    bundle("One.mirovan", 10);
    library.reload();
    settle();
    // Both observers share the counter, so a single notification from either one breaks the
    // expected zero.
    int changes = 0;
    const Connection items = library.items.observe([&](const auto&) { ++changes; });
    const Connection search = library.search.observe([&](const auto&) { ++changes; });
    library.reload();
    settle();
    // The search is already empty, so this assigns an equal value, which must not count as a
    // change.
    library.search = std::string();
    EXPECT_EQ(changes, 0);
    bundle("Two.mirovan", 20);
    library.reload();
    settle();
    // The new bundle has no edit document whose length could arrive later, so its listing is
    // published in one step.
    EXPECT_EQ(changes, 1);
}

TEST_F(LibraryModelTest, TrashesOnlyProjectsOfTheFolderAndReloadsEitherWay) {
    const ProjectBundle kept = bundle("Kept.mirovan", 10);
    const ProjectBundle gone = bundle("Gone.mirovan", 20);
    const ProjectBundle failing = bundle("Failing.mirovan", 30);
    // This folder really exists, so a refusal of the paths that lead to it comes from where they
    // point and not from a missing target.
    std::filesystem::create_directories(folder / "Elsewhere.mirovan");
    library.reload();
    settle();

    library.moveToTrash(gone.url());
    settle();
    EXPECT_EQ(names(), (std::vector<std::string>{"Failing.mirovan", "Kept.mirovan"}));

    // Paths outside the folder, with steps or of another kind are never handed to the trash.
    for (const std::filesystem::path& refused :
         {folder / "Elsewhere.mirovan", root / ".." / "Elsewhere.mirovan", root / "Kept.mirovan" / "recording",
          root / "Kept.mirovan/", std::filesystem::path("Mirovan/Kept.mirovan"), root / "Notes.txt"}) {
        // The refused paths include one that leaves the root through "..", one inside a bundle,
        // one with a trailing slash and one that is relative. Kept exists, so a laxer check would
        // pass several of them on to the trash.
        library.moveToTrash(refused);
        settle();
    }
    EXPECT_EQ(trashed, (std::vector<std::filesystem::path>{gone.url()}));

    // The callback now throws. The reload that follows must still list the project, since nothing
    // was moved.
    trashFails = true;
    library.moveToTrash(failing.url());
    settle();
    EXPECT_EQ(names(), (std::vector<std::string>{"Failing.mirovan", "Kept.mirovan"}));
    EXPECT_TRUE(std::filesystem::exists(kept.url()));
}

// Minutes do not roll over into hours: 3725 seconds are 62 minutes and 5 seconds. Rounding comes
// before the split, so 59.6 becomes 60 and shows as 1:00 and not 0:60. The huge value is held at
// the largest signed 64-bit integer, 9223372036854775807, which is 153722867280912930 minutes and
// 7 seconds.
TEST(MediaTimeTextTest, LengthsRoundToWholeSecondsAndBrokenValuesShowZero) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "0:00"},          {59.4, "0:59"}, {59.6, "1:00"},
        {65, "1:05"},         {3725, "62:05"}, {4500, "75:00"},
        {-3, "0:00"},         {std::nan(""), "0:00"}, {std::numeric_limits<double>::infinity(), "0:00"},
        {1e300, "153722867280912930:07"},
    };
    for (const auto& example : cases)
        EXPECT_EQ(minutesSecondsText(example.seconds), QString::fromLatin1(example.text)) << example.seconds;
}

TEST(MediaTimeTextTest, DatesBeyondTheCalendarStillGiveAText) {
    for (double seconds : {0.0, 1e300, -1e300, std::nan("")})
        EXPECT_FALSE(projectDateText({seconds}).isEmpty()) << seconds;
    // Both values lie far past the last date that can be shown, so they must be held at the same
    // limit and give the same text.
    EXPECT_EQ(projectDateText({1e300}), projectDateText({1e301}));
}

}  // namespace
}  // namespace mirovan
