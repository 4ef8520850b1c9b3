/*
 * Replaces the video analysis with calls that a test answers by hand. Each method that waits adds
 * a Call to its own queue and suspends on that call's Completion; the test finds the call there,
 * checks the request and completes the answer. The remaining methods return at once from the
 * public fields, count their calls, or pass through to the real store and project bundle.
 */
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "editor/model/MaskAnalysis.h"
#include "media/project/ProjectBundle.h"
#include "model/mask/SmartMaskStore.h"
#include "platform/core/Completion.h"

namespace mirovan {

// The video analysis on the test's time: every selection, tracking, template search, text
// follow and outline waits until the test answers its call, so a test can stop a run
// mid-flight, change the editor, then let the late answer arrive. Text reading answers
// `textLines` at once. The store and the frames-file writer are the real ones.
class FakeMaskAnalysis final : public MaskAnalysis {
public:
    // One waiting call: what was asked, where the test puts the answer, and the progress callback
    // the caller gave. Selections and outlines are given no callback, so theirs stays
    // default-made.
    template <class T, class Request>
    struct Call {
        Request request;
        Completion<T> answer;
        Progress progress;
    };
    // Holds copies of the arguments, as the request is read after the caller's references may have
    // gone.
    struct TrackRequest {
        SmartMaskPrompt prompt;
        double lower = 0;
        double upper = 0;
        std::optional<double> giveUpAfter;
    };
    struct SearchRequest {
        std::vector<double> times;
        std::vector<double> then;
        Rect rect;
        std::size_t offset = 0;
        std::size_t total = 0;
    };
    struct TextRequest {
        std::string target;
        Rect hint;
        double time = 0;
    };

    bool follows(MaskMotionMode) const override { return true; }
    Task<void> loadModels() override {
        // Counted before the failure, so `loads` includes attempts that threw.
        ++loads;
        if (loadFails)
            throw SmartMaskLoadError();
        co_return;
    }
    Task<PickedMask> select(const SmartMaskPrompt& prompt, const ProjectContent&) override {
        selects.push_back({prompt, {}, {}});
        // The coroutine waits on its own copy, kept in its frame, so it does not depend on the
        // queue entry while suspended. The other waiting methods do the same.
        Completion<PickedMask> answer = selects.back().answer;
        co_return co_await answer.wait();
    }
    Task<std::array<double, 3>> levelCoverage(const SmartMaskPrompt&, const ProjectContent&) override {
        // The same three numbers for each prompt, as set by the test.
        co_return coverage;
    }
    Task<std::vector<TextLine>> recognizeText(const ProjectContent&, double time) override {
        // Recorded before the failure, so a read that throws still shows its time.
        textReads.push_back(time);
        if (textFails)
            throw std::runtime_error("no text reader");
        co_return textLines;
    }
    Task<SelectionDrawing> drawSelection(const PickedMask&, const ProjectContent&, bool refined) override {
        // Counts only the refined drawings; plain ones leave no trace.
        refinedDrawings += refined ? 1 : 0;
        co_return SelectionDrawing{};
    }
    Task<SmartMaskFrames> trackPrompt(const SmartMaskPrompt& prompt, double lower, double upper, const ProjectContent&,
                                      std::optional<double> giveUpAfter, Progress progress) override {
        // The braces follow the order of Call's fields: the request, a fresh Completion, then the
        // progress callback, which is moved in because nothing here uses it again.
        tracks.push_back({{prompt, lower, upper, giveUpAfter}, {}, std::move(progress)});
        Completion<SmartMaskFrames> answer = tracks.back().answer;
        co_return co_await answer.wait();
    }
    Task<std::vector<MaskKey>> searchTemplate(const std::vector<double>& times, const std::vector<double>& then,
                                              const Rect& rect, const ProjectContent&, std::size_t offset,
                                              std::size_t total, Progress progress) override {
        searches.push_back({{times, then, rect, offset, total}, {}, std::move(progress)});
        Completion<std::vector<MaskKey>> answer = searches.back().answer;
        co_return co_await answer.wait();
    }
    Task<std::vector<TextSighting>> trackText(const std::string& target, const Rect& hint, double time,
                                              const ProjectContent&, Progress progress) override {
        textFollows.push_back({{target, hint, time}, {}, std::move(progress)});
        Completion<std::vector<TextSighting>> answer = textFollows.back().answer;
        co_return co_await answer.wait();
    }
    // The editor's test bundles have no movie to measure: any count of frames is taken.
    std::shared_ptr<const SmartMaskFrames> frames(const std::string& name, const ProjectContent& content) override {
        return frames(name, content.bundle.url());
    }
    // For tests that have only the bundle's path; the override above ends up here too. The store
    // gets UINT32_MAX as the frame count in place of a measured one.
    std::shared_ptr<const SmartMaskFrames> frames(const std::string& name, const std::filesystem::path& bundle) {
        return SmartMaskStore::shared().frames(name, bundle, [] { return uint64_t{UINT32_MAX}; });
    }
    void forget(const std::filesystem::path& bundle) override {
        // Counts the call and still clears the real store, so frames asked for afterwards are not
        // served from what it remembered for this bundle.
        ++forgets;
        SmartMaskStore::shared().forget(bundle);
    }
    void forgetFrames(const std::vector<std::string>& names, const std::filesystem::path& bundle) override {
        // Names add up over all calls, in order and with repeats.
        forgottenFrames.insert(forgottenFrames.end(), names.begin(), names.end());
        SmartMaskStore::shared().forgetFiles(names, bundle);
    }
    // Takes its arguments by value, so the coroutine owns them however late it runs. `data` must
    // outlive the write, because the string_view only points into it.
    Task<std::string> writeFrames(SmartMaskFrames frames, std::filesystem::path bundle) override {
        const std::vector<uint8_t> data = frames.encodedData();
        co_return ProjectBundle(bundle).writeSmartMask(
            std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    }
    Task<std::vector<Point>> outline(std::shared_ptr<const SmartMaskFrames>, std::size_t, const ProjectContent&) override {
        // No argument is kept: the 0 fills the request's place, and a test can tell outline calls
        // apart only by their order.
        outlines.push_back({0, {}, {}});
        Completion<std::vector<Point>> answer = outlines.back().answer;
        co_return co_await answer.wait();
    }

    bool loadFails = false;
    bool textFails = false;
    int loads = 0;
    int forgets = 0;
    std::vector<std::string> forgottenFrames;
    int refinedDrawings = 0;
    std::array<double, 3> coverage{};
    std::vector<TextLine> textLines;
    std::vector<double> textReads;
    // Deques, because adding a call at the end leaves references to earlier ones valid: a test can
    // hold on to one call while the editor makes the next.
    std::deque<Call<PickedMask, SmartMaskPrompt>> selects;
    std::deque<Call<SmartMaskFrames, TrackRequest>> tracks;
    std::deque<Call<std::vector<MaskKey>, SearchRequest>> searches;
    std::deque<Call<std::vector<TextSighting>, TextRequest>> textFollows;
    std::deque<Call<std::vector<Point>, int>> outlines;
};

}  // namespace mirovan
