/*
 * Loads whole bundles through ProjectContent::load and checks which damage is tolerated and which
 * stops the load. The fixture starts each test from the smallest bundle that loads, meta.json and
 * segments.json; the tests then add, replace or remove documents, through ProjectBundle's writers
 * or as raw text. A bad optional document leaves its default in the result, while a missing or bad
 * required one makes the load throw. Size limits and the wording of errors are covered too, for
 * project.json through readEdits.
 */
#include "media/project/ProjectContent.h"

#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "media/MediaTestSupport.h"
#include "model/project/edit/ProjectEdits.h"
#include "platform/core/RegularFile.h"

namespace mirovan {
namespace {

class ProjectContentTest : public ::testing::Test {
protected:
    ProjectContentTest() {
        // The folder has to come first, because writeSegments throws without it. The members
        // declared below are already built when this body runs.
        bundle.createRecordingDirectory();
        ProjectBundle::writeMeta(meta(), bundle.metaFile());
        bundle.writeSegments({segment});
    }

    // Used both to write meta.json and as the expected value, so the fields set here are checked
    // by the round trip.
    static ProjectMeta meta() {
        ProjectMeta meta;
        meta.createdAt = Date{0};
        meta.videoSize = {320, 640};
        meta.duration = 1.5;
        return meta;
    }

    // Puts text on disk without the bundle's encoders, which is how malformed documents get there.
    // Existing content is replaced. The parent folder must exist, as a failed open goes
    // unreported.
    void write(const std::string& relative, const std::string& text) {
        std::ofstream(bundle.url() / relative, std::ios::binary) << text;
    }

    test::TemporaryFolder folder;
    ProjectBundle bundle{folder / "Demo.mirovan"};
    VideoSegment segment{"video-0.mov", 0, 1.5, 320, 640};
};

TEST_F(ProjectContentTest, RequiredDocumentsAloneLoad) {
    auto content = ProjectContent::load(bundle);
    EXPECT_EQ(content.bundle, bundle);
    EXPECT_EQ(content.meta, meta());
    EXPECT_EQ(content.segments, std::vector{segment});
    EXPECT_EQ(content.log, RecordingLog{});
    EXPECT_FALSE(content.audio);
    EXPECT_FALSE(content.voice);
    EXPECT_TRUE(content.webcam.empty());
    // The date is stored as seconds since 2001.
    std::ifstream in(bundle.metaFile().full());
    // Looks at the raw text because a round trip would pass with any epoch.
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("\"createdAt\":0"), std::string::npos) << text;
}

TEST_F(ProjectContentTest, LoadsEveryOptionalDocument) {
    RecordingLog log;
    // A flag makes this log differ from RecordingLog{}, which is also what a left-out document
    // yields.
    log.flags = {1.0};
    bundle.writeLog(log);
    AudioTrackInfo audio{"audio.pcm", 0.1, 48000, 2, 100};
    AudioTrackInfo voice{"voice.pcm", 0.2, 48000, 1, 50};
    bundle.writeTrackInfo(audio, "audio");
    bundle.writeTrackInfo(voice, "voice");
    bundle.writeWebcamSegments({VideoSegment{"webcam-0.mov", 0, 1, 640, 480}});
    auto content = ProjectContent::load(bundle);
    EXPECT_EQ(content.log, log);
    EXPECT_EQ(content.audio, audio);
    EXPECT_EQ(content.voice, voice);
    EXPECT_EQ(content.webcam.size(), 1u);
}

TEST_F(ProjectContentTest, BadOptionalDocumentsAreLeftOut) {
    write("recording/events.json", R"({"samples":[{"time":1,)");  // truncated
    write("recording/webcam.json", R"({"file":"webcam-0.mov"})");  // object, not a list
    // Well-formed JSON with the expected keys; what disqualifies it is the file name, which leads
    // out of the recording folder.
    write("recording/audio.json", R"({"file":"../../outside.pcm","start":0,"sampleRate":48000,"channels":2,"frames":1})");
    ASSERT_EQ(::mkfifo((bundle.url() / "recording" / "voice.json").c_str(), 0600), 0);  // must not block
    // One load meets all the bad documents together, so giving up on one must not stop the others
    // from being handled.
    auto content = ProjectContent::load(bundle);
    EXPECT_EQ(content.log, RecordingLog{});
    EXPECT_TRUE(content.webcam.empty());
    EXPECT_FALSE(content.audio);
    EXPECT_FALSE(content.voice);
}

TEST_F(ProjectContentTest, DocumentsLargerThanTheirLimitAreRefusedUnread) {
    // Sparse files: far larger than any honest document, yet nothing to read.
    auto grow = [&](const std::string& relative, uint64_t size) {
        // Creates the file empty, or empties an existing one; truncate then sets its length
        // without writing data. A failed ASSERT leaves the lambda, not the test.
        write(relative, "");
        ASSERT_EQ(::truncate((bundle.url() / relative).c_str(), static_cast<off_t>(size)), 0);
    };
    // 3 GiB of an optional document: the log falls back to its default and the load goes on.
    grow("recording/events.json", 3ull << 30);
    EXPECT_EQ(ProjectContent::load(bundle).log, RecordingLog{});

    // meta.json is required, so here the excess size comes out of the load as an exception, with
    // the full path in its message.
    grow("meta.json", 1ull << 40);
    try {
        ProjectContent::load(bundle);
        ADD_FAILURE() << "read a terabyte of meta.json";
    } catch (const FileTooLargeError& error) {
        EXPECT_NE(std::string(error.what()).find((bundle.url() / "meta.json").string()), std::string::npos);
    }

    ProjectBundle::writeEdits(ProjectEdits{}, bundle.editsFile());
    // Reading works at the normal size first. The file then grows to one byte over the limit, so
    // its length is enough to have it refused.
    EXPECT_EQ(ProjectBundle::readEdits(bundle.editsFile()), ProjectEdits{});
    grow("project.json", DocumentSizeLimits::edits + 1);
    EXPECT_THROW(ProjectBundle::readEdits(bundle.editsFile()), FileTooLargeError);
}

TEST_F(ProjectContentTest, EmptySegmentListLoads) {
    // A list with no entries is a valid document, unlike a missing segments.json, which makes the
    // load throw.
    bundle.writeSegments({});
    EXPECT_TRUE(ProjectContent::load(bundle).segments.empty());
}

TEST_F(ProjectContentTest, MissingOrBadRequiredDocumentsFail) {
    // An optional document that is present doesn't make up for a required one that is missing.
    bundle.writeLog(RecordingLog{});
    std::filesystem::remove(bundle.metaFile().full());
    EXPECT_ANY_THROW(ProjectContent::load(bundle));

    // Puts meta.json back, so that segments.json alone is at fault in the next two loads.
    ProjectBundle::writeMeta(meta(), bundle.metaFile());
    std::filesystem::remove(bundle.url() / "recording" / "segments.json");
    EXPECT_ANY_THROW(ProjectContent::load(bundle));

    write("recording/segments.json", R"([{"file":"/etc/passwd","start":0,"end":1,"width":2,"height":2}])");
    EXPECT_ANY_THROW(ProjectContent::load(bundle));

    bundle.writeSegments({segment});
    write("meta.json", "{not json");
    EXPECT_ANY_THROW(ProjectContent::load(bundle));
}

// A failure says which document and which value: the bundle holds several documents
// whose keys look alike.
TEST_F(ProjectContentTest, DecodeErrorsNameTheDocumentAndTheValue) {
    // Turns the outcome into text. A load that unexpectedly succeeds gives "loaded", which fails
    // the comparison and shows what happened.
    const auto failure = [](const std::function<void()>& load) {
        try {
            load();
        } catch (const std::exception& error) {
            return std::string(error.what());
        }
        return std::string("loaded");
    };
    const auto load = [&] { ProjectContent::load(bundle); };
    // compare shortens the range to what `text` has, so a text shorter than `start` gives false
    // and not an exception.
    const auto startsWith = [](const std::string& text, const std::string& start) {
        return text.compare(0, start.size(), start) == 0;
    };

    write("recording/segments.json", R"([{"file":"/etc/passwd","start":0,"end":1,"width":2,"height":2}])");
    // After the document comes the path to the value: element 0 of the list, key "file". The
    // reason that follows is left open by this check.
    EXPECT_PRED2(startsWith, failure(load), "segments.json: [0].file: ");

    bundle.writeSegments({segment});
    write("meta.json", "{not json");
    EXPECT_EQ(failure(load), "meta.json: not valid JSON: a comma, colon, bracket or brace is missing or out of place");

    // The slice list is malformed as well, yet the missing "aspect" is what gets reported, so this
    // text also depends on which error is met first.
    write("project.json", R"({"slices":[[]]})");
    EXPECT_EQ(failure([&] { ProjectBundle::readEdits(bundle.editsFile()); }),
              "project.json: aspect: required value is missing");
}

}  // namespace
}  // namespace mirovan
