/*
 * Runs the editor's mask work off the calling thread: a method copies what its work needs into a
 * lambda, hands it to runBlocking and awaits the result. Picks, text recognition and selection
 * drawings go to m_picks; follows, template searches, outlines and writes go to m_workers.
 * Selecting and measuring coverage hold a turn at the inference gate, and prompt tracking yields
 * to it at each step. Looking up and forgetting frames goes straight to the shared SmartMaskStore.
 * m_contentPictures carries pictures from one template search to the next.
 */
#include "app/InstalledMaskAnalysis.h"

#include "analysis/smartmask/AnalysisFrames.h"
#include "analysis/smartmask/FrameTemplateSearch.h"
#include "analysis/smartmask/SmartMaskModels.h"
#include "analysis/smartmask/SmartMaskTracker.h"
#include "analysis/smartmask/TrackedFramesCleaning.h"
#include "analysis/text/TextFollowing.h"
#include "app/InferenceGate.h"
#include "app/agent/ScreenTextPlaces.h"
#include "media/project/ProjectBundle.h"
#include "media/project/ProjectContent.h"
#include "media/project/RecordedMedia.h"
#include "media/scene/SmartMaskHighlight.h"
#include "media/scene/SmartMaskShape.h"
#include "model/mask/SmartMaskStore.h"

namespace mirovan {

// The executors and the model folder are kept as plain pointers, so they must outlive this object
// and its running work. The selector is shared with the work lambdas, which keep it alive on their
// own.
InstalledMaskAnalysis::InstalledMaskAnalysis(std::shared_ptr<SmartMaskSetup> setup, Executor& workers,
                                             Executor& picks, SmartMaskModelFolder& models)
    : m_setup(std::move(setup)),
      m_workers(&workers),
      m_picks(&picks),
      m_models(&models),
      m_selector(std::make_shared<SmartMaskSelector>(models)) {}

bool InstalledMaskAnalysis::follows(MaskMotionMode mode) const {
    return mode == MaskMotionMode::shape || mode == MaskMotionMode::content || mode == MaskMotionMode::text;
}

Task<void> InstalledMaskAnalysis::loadModels() {
    if (!m_setup)
        throw SmartMaskLoadError();
    co_await m_setup->loadModels();
}

Task<PickedMask> InstalledMaskAnalysis::select(const SmartMaskPrompt& prompt, const ProjectContent& content) {
    auto work = [selector = m_selector, prompt, content](std::stop_token stop) {
        // Taken inside the work, so follows are held back only while the pick runs, not while it
        // waits in the queue; leaving the lambda gives it back, by an exception too.
        InferenceGate::PickTurn turn(InferenceGate::shared());
        return selector->select(prompt, content, stop);
    };
    co_return co_await runBlocking(*m_picks, work);
}

Task<std::array<double, 3>> InstalledMaskAnalysis::levelCoverage(const SmartMaskPrompt& prompt,
                                                                  const ProjectContent& content) {
    auto work = [selector = m_selector, prompt, content](std::stop_token stop) {
        InferenceGate::PickTurn turn(InferenceGate::shared());
        return selector->levelCoverage(prompt, content, stop);
    };
    co_return co_await runBlocking(*m_picks, work);
}

Task<std::vector<TextLine>> InstalledMaskAnalysis::recognizeText(const ProjectContent& content, double time) {
    auto work = [selector = m_selector, content, time](std::stop_token stop) {
        auto read = [](const QImage& picture) {
            std::vector<TextLine> lines;
            ScreenTextPlaces reader;
            for (PictureTextLine& line : reader.readLines(picture))
                lines.push_back({std::move(line.text), line.bounds});
            return lines;
        };
        try {
            return selector->recognizeText(content, time, read, stop);
        } catch (const CancelledError&) {
            // A stop is passed on, so it cannot be mistaken for a picture without text; this
            // handler must stay ahead of the broad one below.
            throw;
        } catch (const std::exception&) {
            return std::vector<TextLine>{};  // text that cannot be read counts as none
        }
    };
    co_return co_await runBlocking(*m_picks, work);
}

namespace {

// The points of a path's first polygon, without the point that closes it.
std::vector<Point> firstPolygon(const std::optional<QPainterPath>& path) {
    std::vector<Point> points;
    if (!path)
        return points;
    const QList<QPolygonF> polygons = path->toSubpathPolygons();
    if (polygons.isEmpty())
        return points;
    for (const QPointF& p : polygons.front())
        points.push_back({p.x(), p.y()});
    // A closed triangle arrives as four points with the last equal to the first; three are
    // returned.
    if (points.size() > 1 && points.front() == points.back())
        points.pop_back();
    return points;
}

}  // namespace

SelectionDrawing InstalledMaskAnalysis::drawingOf(const PickedMask& selection, bool takesAway) {
    constexpr int kSide = 256;
    // The mask must have 256 * 256 = 65536 cells, matching the side passed to the calls below; any
    // other size, or no picture, gives an empty drawing.
    if (selection.image.isNull() || selection.pixels.size() != std::size_t(kSide * kSide))
        return {};
    // A prompt that takes something away is shown as its refined mask, which keeps the
    // cut; otherwise as the fitted outline when one fits.
    QImage highlight =
        takesAway ? maskHighlightImage(smartMaskRefine(selection.pixels, kSide, selection.image, selection.region),
                                       selection.image.rect())
                  : smartMaskHighlight(selection.pixels, kSide, selection.image, selection.region);
    // The outline is computed the same way whatever takesAway says; only the highlight depends on
    // it.
    return SelectionDrawing{std::move(highlight),
                            firstPolygon(smartMaskOutline(selection.pixels, kSide, selection.image, selection.region))};
}

std::vector<Point> InstalledMaskAnalysis::outlineOn(const SmartMaskFrames& frames, std::size_t index,
                                                    const QImage& picture) {
    if (index >= frames.frameCount() || picture.isNull())
        return {};
    return firstPolygon(smartMaskOutline(frames.cellsOf(index), int(frames.side), picture, frames.regionOf(index)));
}

Task<SelectionDrawing> InstalledMaskAnalysis::drawSelection(const PickedMask& selection, const ProjectContent&,
                                                            bool takesAway) {
    auto work = [selection, takesAway] { return drawingOf(selection, takesAway); };
    co_return co_await runBlocking(*m_picks, work);
}

Task<SmartMaskFrames> InstalledMaskAnalysis::trackPrompt(const SmartMaskPrompt& prompt, double lower, double upper,
                                                         const ProjectContent& content,
                                                         std::optional<double> giveUpAfter, Progress progress) {
    auto work = [models = m_models, prompt, lower, upper, content, giveUpAfter, progress](std::stop_token stop) {
        // The networks are loaded on the worker, and this pointer keeps them for both tracking and
        // cleaning.
        const std::shared_ptr<const SmartMaskModels> loaded = models->load();
        // Each followed frame reports here: a pick waiting anywhere goes first.
        auto step = [&progress, stop](double fraction) {
            // Progress is reported before the wait, so the frame just done shows even while a pick
            // holds the follow. A stop ends the wait, and the step then returns normally; the
            // tracker and the cleaning are given the same token to act on.
            if (progress)
                progress(fraction);
            InferenceGate::shared().yieldToPicks(stop);
        };
        SmartMaskFrames frames = SmartMaskTracker::track(prompt, lower, upper, content, *loaded, giveUpAfter, step, stop);
        return cleanTrackedFrames(prompt, std::move(frames), content, step, stop);
    };
    co_return co_await runBlocking(*m_workers, work);
}

Task<std::vector<MaskKey>> InstalledMaskAnalysis::searchTemplate(const std::vector<double>& times,
                                                                 const std::vector<double>& then, const Rect& rect,
                                                                 const ProjectContent& content, std::size_t offset,
                                                                 std::size_t total, Progress progress) {
    // One decoder and one set of gray cells serve both searches of a content follow: the
    // forward search leaves its pictures here, and the backward one takes them over.
    std::optional<FrameTemplateSearch::FramePictures> pictures;
    // Pictures are taken over only by a search that continues an earlier one (offset above 0) on
    // the same bundle and the same segments; with other segments they would belong to different
    // content.
    if (offset > 0 && m_contentPictures && m_contentPictures->bundle == content.bundle &&
        m_contentPictures->segments == content.segments)
        pictures = std::move(m_contentPictures->pictures);
    // Dropped whether or not they were used, so pictures of a follow that was given up do not stay
    // past the next search.
    m_contentPictures.reset();
    if (!pictures)
        pictures = FrameTemplateSearch::recordingPictures(content);
    // Kept only while searches remain. With 100 times in total, a forward search of 60 at offset 0
    // gives 60 < 100 and keeps them; the backward 40 at offset 60 gives 100 and does not.
    if (offset + times.size() < total)
        m_contentPictures = ContentPictures{content.bundle, content.segments, *pictures};
    // No network runs here, so the search does not wait its turn behind picks.
    auto work = [times, then, rect, offset, total, progress,
                 pictures = std::move(*pictures)](std::stop_token stop) mutable {
        // Let go here on the worker when no later search keeps them: closing the decoder
        // takes a while.
        const FrameTemplateSearch::FramePictures source = std::move(pictures);
        return FrameTemplateSearch::follow(times, rect, source, offset, double(std::max<std::size_t>(1, total)),
                                           progress, stop, then);
    };
    co_return co_await runBlocking(*m_workers, work);
}

Task<std::vector<TextSighting>> InstalledMaskAnalysis::trackText(const std::string& target, const Rect& hint,
                                                                 double time, const ProjectContent& content,
                                                                 Progress progress) {
    // Text is read, not inferred: the follow does not wait its turn behind picks. Its
    // backward pass takes another worker when one is free.
    auto work = [target, hint, time, content, progress, workers = m_workers](std::stop_token stop) {
        // Qualified, because inside this class the plain name finds the member function and not
        // the free one.
        return mirovan::trackText(target, hint, time, content, progress, stop, workers);
    };
    co_return co_await runBlocking(*m_workers, work);
}

std::shared_ptr<const SmartMaskFrames> InstalledMaskAnalysis::frames(const std::string& name,
                                                                     const ProjectContent& content) {
    // The limit is handed over as a function, so it is computed only if the store calls for it.
    return SmartMaskStore::shared().frames(name, content.bundle.url(), [&] { return recordedPictureLimit(content); });
}

void InstalledMaskAnalysis::forget(const std::filesystem::path& bundle) { SmartMaskStore::shared().forget(bundle); }

void InstalledMaskAnalysis::forgetFrames(const std::vector<std::string>& names, const std::filesystem::path& bundle) {
    SmartMaskStore::shared().forgetFiles(names, bundle);
}

Task<std::string> InstalledMaskAnalysis::writeFrames(SmartMaskFrames frames, std::filesystem::path bundle) {
    // Handed to the worker by a pointer and freed there: giving back a long follow's
    // cells (hundreds of megabytes) to the system takes tens of milliseconds.
    auto held = std::make_shared<SmartMaskFrames>(std::move(frames));
    auto work = [held, bundle] {
        // Moving the frames out makes them a local of the work, so their cells are freed when it
        // returns; whoever still has held then keeps only a moved-from object.
        const SmartMaskFrames written = std::move(*held);
        const std::vector<uint8_t> data = written.encodedData();
        return ProjectBundle(bundle).writeSmartMask(
            std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    };
    co_return co_await runBlocking(*m_workers, work);
}

Task<std::vector<Point>> InstalledMaskAnalysis::outline(std::shared_ptr<const SmartMaskFrames> frames,
                                                        std::size_t index, const ProjectContent& content) {
    // Checked before any work is queued, as the lambda reads times[index] without a check of its
    // own. Its copy of the pointer keeps the frames alive until it is done.
    if (!frames || index >= frames->frameCount())
        co_return std::vector<Point>{};
    auto work = [frames, index, content](std::stop_token stop) {
        std::optional<AnalysisFrame> picture = readFrameNear(content, frames->times[index], {}, stop);
        return picture ? outlineOn(*frames, index, picture->image) : std::vector<Point>{};
    };
    co_return co_await runBlocking(*m_workers, work);
}

}  // namespace mirovan
