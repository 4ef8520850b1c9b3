/*
 * Checks which paths MediaInput opens and how its MediaError explains a refusal, using files,
 * links and FIFOs made in a temporary folder. The constructor does the opening, so a refusal
 * appears as an exception from it, while AudioFileDecoder::decode turns the same refusal into an
 * empty result.
 */
#include "media/project/MediaInput.h"

#include <fstream>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "media/MediaTestSupport.h"
#include "media/project/AudioFileDecoder.h"
#include "media/project/MediaError.h"

namespace mirovan {
namespace {

class MediaInputTest : public ::testing::Test {
protected:
    test::TemporaryFolder folder;
};

TEST_F(MediaInputTest, OpensAllowedContainers) {
    auto movie = folder / "clip.mov";
    test::makeMovie(movie, 0.2, 10);
    MediaInput input(movie);
    // firstStream returns an index, so 0 is a valid answer and the check is for not being
    // negative.
    EXPECT_GE(input.firstStream(AVMEDIA_TYPE_VIDEO), 0);
    EXPECT_GE(input.firstStream(AVMEDIA_TYPE_AUDIO), 0);
}

TEST_F(MediaInputTest, RefusesLinksFifosAndFolders) {
    auto movie = folder / "clip.mp4";
    test::makeMovie(movie, 0.2, 10);
    auto link = folder / "link.mp4";
    std::filesystem::create_symlink(movie, link);
    auto fifo = folder / "pipe.mp4";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

    // The link points to a good movie, so it is refused for being a link. A plain blocking open of
    // the FIFO would wait for a writer that never comes and hang the test.
    for (const auto& path : {link, fifo, folder.path(), folder / "missing.mp4"}) {
        EXPECT_THROW(MediaInput{path}, MediaError) << path;
    }
}

TEST_F(MediaInputTest, PlaylistDisguisedAsMovieCannotReachOtherFiles) {
    // A playlist that would make the HLS demuxer read a local file (or a URL) if it were
    // allowed to probe as one.
    auto secret = folder / "secret.wav";
    // The target is a real, playable file: if the playlist were followed, the open would succeed
    // and the test would fail.
    test::ffmpeg({"-f", "lavfi", "-i", "sine=duration=0.2", secret.string()});
    auto playlist = folder / "music.mp4";
    std::ofstream(playlist) << "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1,\n"
                            << secret.string() << "\n#EXT-X-ENDLIST\n";
    EXPECT_THROW(MediaInput{playlist}, MediaError);
    EXPECT_FALSE(AudioFileDecoder::decode(playlist, true, 48000));

    // The same attempt with the script format of FFmpeg's concat demuxer, which is recognised by
    // its first line.
    auto concat = folder / "list.mp3";
    std::ofstream(concat) << "ffconcat version 1.0\nfile '" << secret.string() << "'\n";
    EXPECT_THROW(MediaInput{concat}, MediaError);
}

TEST_F(MediaInputTest, ErrorsReadAsSentencesNotLibraryCodes) {
    auto matroska = folder / "clip.mkv";  // a container this program does not read
    test::ffmpeg({"-f", "lavfi", "-i", "sine=duration=0.2", "-f", "matroska", matroska.string()});
    auto fifo = folder / "pipe.mp3";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    auto text = folder / "notes.mp3";
    std::ofstream(text) << "not music at all";
    const struct {
        std::filesystem::path file;
        std::string reason;
    } cases[] = {
        {matroska, "it is damaged, or not a kind of media file this program reads (MPEG-4, QuickTime, MP3, WAV, AAC, "
                   "FLAC, AIFF, Ogg or CAF)."},
        {text, "it is damaged, or not a kind of media file this program reads (MPEG-4, QuickTime, MP3, WAV, AAC, "
               "FLAC, AIFF, Ogg or CAF)."},
        {fifo, "it is not a regular file."},
        {folder / "missing.mp3", "the file does not exist."},
    };
    for (const auto& test : cases) {
        try {
            MediaInput input(test.file);
            ADD_FAILURE() << "opened " << test.file;
        } catch (const MediaError& error) {
            // The opening words tell the stage: "Cannot open" when the path itself is refused,
            // "Cannot read" when the file opened but its contents were not accepted.
            EXPECT_EQ(std::string(error.what()), (test.file == matroska || test.file == text ? "Cannot read " : "Cannot open ") +
                                                     test.file.string() + ": " + test.reason);
        }
    }
    // An errno wrapped by AVERROR gets wording of its own, while FFmpeg's internal error code is
    // reported by quoting the library's text.
    EXPECT_EQ(mediaErrorReason(AVERROR(ENOSPC)), "the disk is full");
    EXPECT_EQ(mediaErrorReason(AVERROR_BUG), "FFmpeg reports \"Internal bug, should not have happened\"");
}

}  // namespace
}  // namespace mirovan
