/*
 * Puts speech made by espeak-ng through the recogniser and checks the words, caption lines and
 * error sentences that come back. A VoiceRecording gathers spoken and silent samples, writes them
 * out as a project's voice track and keeps the clock that the results are held against. That
 * content goes either straight to recogniseVoice, for single words, or through the fixture's
 * transcribe, which drives the captions coroutine to its end. The rules for splitting lines are
 * checked apart, on words written by hand.
 */
#include "analysis/speech/SpeechTranscriber.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "media/MediaTestSupport.h"
#include "platform/core/ManualExecutor.h"
#include "platform/core/ThreadPool.h"

namespace mirovan {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 48000;

// 16-bit samples of `text` spoken by espeak-ng's US English voice, at 48 kHz mono.
std::vector<std::int16_t> spoken(const test::TemporaryFolder& folder, const std::string& text) {
    const fs::path wav = folder / "speech.wav";
    const fs::path raw = folder / "speech.raw";
    EXPECT_EQ(test::speakInto(wav, text).exitCode, 0);
    // The -y lets a second phrase in the same folder replace the raw file of the first, whose
    // samples are in memory by then.
    EXPECT_EQ(test::runProgram({"ffmpeg", "-v", "error", "-y", "-i", wav.string(), "-ar", std::to_string(kRate), "-ac",
                                "1", "-f", "s16le", raw.string()})
                  .exitCode,
              0);
    std::ifstream in(raw, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // Two bytes make a sample, so an odd last byte would be dropped. The bytes are copied as they
    // lie, which is right only on a little-endian processor, as s16le is.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// A voice track of stereo frames, `start` seconds into the recording.
struct VoiceRecording {
    test::TemporaryFolder folder;
    std::vector<std::int16_t> mono;
    double start = 0;

    void speak(const std::string& text) {
        const auto samples = spoken(folder, text);
        mono.insert(mono.end(), samples.begin(), samples.end());
    }
    // The samples added by resize are zeros, which is silence: pause(0.5) adds 24,000 of them.
    void pause(double seconds) { mono.resize(mono.size() + static_cast<std::size_t>(seconds * kRate)); }
    // The recording time at which the next sample will sound: with start 2.5 and 24,000 samples so
    // far, 2.5 + 0.5 = 3.0. A test must set start before it takes times from here.
    double now() const { return start + static_cast<double>(mono.size()) / kRate; }

    // Writes the samples gathered so far and describes them as a track. A claimedFrames of zero or
    // more replaces the true count, so a track can promise more than its file holds.
    ProjectContent content(std::int64_t claimedFrames = -1) const {
        fs::create_directories(folder / "recording");
        std::vector<std::int16_t> stereo;
        // Each sample goes to both left and right, so the count of stereo frames is still
        // mono.size().
        for (const std::int16_t sample : mono) {
            stereo.push_back(sample);
            stereo.push_back(sample);
        }
        // The stream is a temporary: the file is flushed and closed when this statement ends,
        // before a reader opens it.
        std::ofstream(folder / "recording" / "voice.pcm", std::ios::binary)
            .write(reinterpret_cast<const char*>(stereo.data()), static_cast<std::streamsize>(stereo.size() * 2));
        ProjectContent content;
        content.bundle = ProjectBundle(folder.path());
        content.voice = AudioTrackInfo{"voice.pcm", start, kRate, 2,
                                       claimedFrames >= 0 ? claimedFrames : static_cast<std::int64_t>(mono.size())};
        return content;
    }
};

class SpeechTranscriberTest : public ::testing::Test {
protected:
    std::vector<CaptionLine> transcribe(SpeechTranscriber& transcriber, const ProjectContent& content) {
        std::vector<CaptionLine> lines;
        std::exception_ptr error;
        // The lambda captures nothing and takes all it needs as parameters. Parameters live in the
        // coroutine's frame, while captures would die with the lambda object at the end of this
        // statement, with the coroutine perhaps still suspended.
        spawn(main, [](SpeechTranscriber& t, ProjectContent c, std::vector<CaptionLine>& out,
                       std::exception_ptr& failure) -> Task<void> {
            try {
                out = co_await t.captions(c);
            } catch (...) {
                // Nobody awaits the detached task, so its exception is carried out by hand and
                // rethrown on the test's own stack.
                failure = std::current_exception();
            }
        }(transcriber, content, lines, error)).detach();
        // Lines or an error end the wait. An empty result without an error is neither, and would
        // run into the 60 s limit.
        EXPECT_TRUE(main.runUntil([&] { return !lines.empty() || error; }, std::chrono::seconds(60)));
        if (error)
            std::rethrow_exception(error);
        return lines;
    }

    ManualExecutor main;
    // Declared after main and therefore destroyed before it, so the executor outlives the worker
    // thread.
    ThreadPool workers{1};
};

// The index of the first word spelled `text` at or after `from`; the size when none.
std::size_t findWord(const std::vector<CaptionWord>& words, const std::string& text, std::size_t from = 0) {
    for (std::size_t i = from; i < words.size(); ++i)
        if (words[i].text == text)
            return i;
    return words.size();
}

TEST_F(SpeechTranscriberTest, SpokenPhrasesBecomeLinesAtTheirRecordingTimes) {
    VoiceRecording voice;
    voice.start = 2.5;  // the microphone started 2.5 s into the recording
    voice.pause(0.5);
    const double firstPhrase = voice.now();
    voice.speak("welcome to the demo");
    voice.pause(1.5);
    const double secondPhrase = voice.now();
    voice.speak("open the settings");
    voice.pause(0.5);
    const ProjectContent content = voice.content();

    // The recogniser hears "welcome to the demo" and "setting" of espeak's voice reliably;
    // other words vary.
    const std::vector<CaptionWord> words = SpeechTranscriber::recogniseVoice(content, SpeechModel{}, {});
    std::string heard;
    for (const CaptionWord& word : words)
        heard += word.text + " ";
    // Each search starts where the last one ended, and a miss gives words.size(), from which the
    // next search misses too. The one assertion on "setting" thus proves that all three words were
    // heard, in this order.
    const std::size_t welcome = findWord(words, "welcome");
    const std::size_t demo = findWord(words, "demo", welcome);
    ASSERT_LT(findWord(words, "setting", demo), words.size()) << "heard " << heard;
    EXPECT_EQ(heard.find('('), std::string::npos) << heard;  // no "and(2)" pronunciations
    EXPECT_NEAR(words[welcome].start, firstPhrase, 0.3) << heard;
    // The second phrase's first word is found by its time, since its spelling varies. The phrase
    // starts 1.5 s of pause plus the whole first phrase after firstPhrase, so the limit of 1.5 s
    // falls before it.
    const auto afterPause = std::find_if(words.begin() + static_cast<std::ptrdiff_t>(demo), words.end(),
                                         [&](const CaptionWord& word) { return word.start > firstPhrase + 1.5; });
    ASSERT_NE(afterPause, words.end());
    EXPECT_NEAR(afterPause->start, secondPhrase, 0.3) << heard;
    EXPECT_LT(words[demo].start + words[demo].duration, secondPhrase);
    for (std::size_t i = 1; i < words.size(); ++i)
        EXPECT_GE(words[i].start, words[i - 1].start + words[i - 1].duration - 1e-9);

    // The pause between the phrases parts the lines.
    SpeechTranscriber transcriber(workers);
    const std::vector<CaptionLine> lines = transcribe(transcriber, content);
    // As spoken, the phrases have four and three words, which the limit of seven would leave on
    // one line. Only the pause of 1.5 s, longer than 0.8 s, can part them.
    ASSERT_EQ(lines.size(), 2u) << heard;
    EXPECT_TRUE(lines[0].text.starts_with("welcome to the demo")) << lines[0].text;
    EXPECT_NEAR(lines[0].start, firstPhrase, 0.3);
    EXPECT_NE(lines[1].text.find("setting"), std::string::npos) << lines[1].text;
    EXPECT_NEAR(lines[1].start, secondPhrase, 0.3);
    EXPECT_LT(lines[0].end, lines[1].start);
}

TEST_F(SpeechTranscriberTest, SilenceNoTrackAndNoModelEachSaySo) {
    SpeechTranscriber transcriber(workers);
    // Two seconds of zeros are 96,000 frames. The last check below claims 10,000,000 for the same
    // file, about 208 s.
    VoiceRecording silent;
    silent.pause(2);
    const auto sentenceOf = [&](SpeechTranscriber& t, const ProjectContent& content) {
        try {
            transcribe(t, content);
        } catch (const TranscriberError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(sentenceOf(transcriber, silent.content()), "No speech was found in the microphone track.");
    EXPECT_EQ(sentenceOf(transcriber, ProjectContent{}),
              "This recording has no microphone track. Record with the microphone on to get captions.");
    // The silent track is passed here too, so that the missing model, not a missing track, is what
    // gets reported.
    SpeechTranscriber withoutModel(workers, SpeechModel{"/nonexistent/en-us"});
    EXPECT_EQ(sentenceOf(withoutModel, silent.content()),
              "Speech recognition isn't available. Install the package pocketsphinx-en-us (its US English model) to "
              "get captions.");
    // A track that claims more frames than its file holds is read as far as it goes.
    EXPECT_EQ(sentenceOf(transcriber, silent.content(10'000'000)), "No speech was found in the microphone track.");
}

// Processor time of the calling thread.
double threadSeconds() {
    timespec now{};
    // This clock stands still while the thread waits and leaves out work done on other threads, so
    // a busy machine doesn't upset the limit in the test below.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

TEST_F(SpeechTranscriberTest, AStopEndsRecognitionAsCancelledWithoutWaitingForTheModelToLoad) {
    VoiceRecording voice;
    voice.speak("welcome to the demo");
    const ProjectContent content = voice.content();
    std::stop_source stop;
    // Stopped before the call, so the outcome doesn't depend on how far recognition would have
    // come.
    stop.request_stop();
    const double before = threadSeconds();
    EXPECT_THROW(SpeechTranscriber::recogniseVoice(content, SpeechModel{}, stop.get_token()), CancelledError);
    // Loading the model alone is about a second of work, which the stopped caller leaves.
    EXPECT_LT(threadSeconds() - before, 0.3);
}

TEST(CaptionLinesFromWordsTest, SevenWordsOrAPauseOfMoreThanEightTenthsEndALine) {
    const auto word = [](const char* text, double start) { return CaptionWord{text, start, 0.2}; };
    // The words start 0.3 s apart and last 0.2 s, so the gaps are 0.1 s and only the count can end
    // a line.
    std::vector<CaptionWord> eight;
    for (int i = 0; i < 8; ++i)
        eight.push_back(word("w", i * 0.3));
    const auto lines = captionLinesFromWords(eight);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "w w w w w w w");
    // The seventh word starts at 1.8 s and ends at 2.0 s, and the line ends with it.
    EXPECT_DOUBLE_EQ(lines[0].end, 6 * 0.3 + 0.2);
    EXPECT_EQ(lines[1].text, "w");

    // 0.8 s from the end of one word to the start of the next keeps them together.
    EXPECT_EQ(captionLinesFromWords({word("a", 0), word("b", 1.0)}).size(), 1u);
    // The first word ends at 0.2 s, so this gap is 0.81 s, just over the limit.
    EXPECT_EQ(captionLinesFromWords({word("a", 0), word("b", 1.01)}).size(), 2u);
    EXPECT_TRUE(captionLinesFromWords({}).empty());
}

}  // namespace
}  // namespace mirovan
