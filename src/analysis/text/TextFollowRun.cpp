/*
 * Follows one text through a recording, frame by frame. The zone around the predicted place is
 * read first; if the text isn't located there, its last picture is matched in gray, and failing
 * that the whole frame is read, at a limited rate. The outcome is appended to m_sightings, a miss
 * included. m_recent, the places of the last 0.15 s, feeds the prediction, so frames must come in
 * order, though time may run backwards. Missed frames are kept for a while, and backfill
 * overwrites their entries once the text has turned up and been confirmed.
 */
#include "analysis/text/TextFollowRun.h"

#include <cmath>
#include <limits>

#include "analysis/smartmask/GrayFrames.h"
#include "model/mask/PatchMatching.h"
#include "model/mask/RectMath.h"

namespace mirovan {

namespace {

constexpr int kGrayWidth = 180;
constexpr double kRecentSpan = 0.15;
constexpr double kUnseenSpan = 0.6;
constexpr double kGoodMatch = 0.85;

// The lines read, then the same joined by rows and by columns, for a text the reader split.
std::vector<TextLine> candidatesOf(std::vector<TextLine> lines) {
    // Both merges must see the lines as read, so they are made before anything is appended to
    // `lines`.
    const std::vector<TextLine> rows = mergeRectsByRow(lines);
    const std::vector<TextLine> columns = mergeRectsByColumn(lines);
    lines.insert(lines.end(), rows.begin(), rows.end());
    lines.insert(lines.end(), columns.begin(), columns.end());
    return lines;
}

// Where a reference patch lies in `gray`, when the match is good, or fair and close to
// where the reference stood. A poor first search is tried again over the whole height.
std::optional<Rect> matchedPatch(const GrayFrame& referenceGray, const Rect& reference, const GrayFrame& gray) {
    // The second search reaches as many patch heights as fit the frame, 20 for a height of 0.05,
    // and replaces the first result only with a better score. A zero height would divide by zero.
    PatchMatch match = findPatchMatch(referenceGray, gray, reference, 1.5);
    if (match.score < kGoodMatch && reference.height() > 0) {
        const PatchMatch tall = findPatchMatch(referenceGray, gray, reference, 1 / reference.height());
        if (tall.score > match.score)
            match = tall;
    }
    const Rect& c = match.rect;
    // A fair score counts only within half the patch's own size: for a height of 0.04, a match
    // scoring 0.7 is taken when it moved down by 0.01 but refused at 0.03.
    const bool close = std::abs(c.minY() - reference.minY()) <= reference.height() / 2 &&
                       std::abs(c.minX() - reference.minX()) <= reference.width() / 2;
    if (match.score >= kGoodMatch || (match.score >= 0.6 && close))
        return c;
    return std::nullopt;
}

// The zone read around a predicted rectangle; none when too small to read.
std::optional<Rect> zoneAround(const Rect& p) {
    // A text 0.2 wide and 0.02 high gets margins of 0.15 and 0.09, so a zone of 0.5 × 0.2.
    // Clipping to the frame can then leave too little to read, as when the prediction has run off
    // an edge.
    const double sideways = p.width() * 0.5 + 0.05;
    const double upDown = p.height() * 3 + 0.03;
    const Rect zone = rectIntersection(
        {{p.minX() - sideways, p.minY() - upDown}, {p.width() + 2 * sideways, p.height() + 2 * upDown}},
        {{0, 0}, {1, 1}});
    if (zone.width() < 0.03 || zone.height() < 0.03)
        return std::nullopt;
    return zone;
}

}  // namespace

// One image during one observe call, with its gray version shared by the steps that need it. It
// refers to the caller's image and reader, so it must not outlive that call.
class TextFollowRun::Frame {
public:
    Frame(const QImage& image, double time, const TextReader* reader) : image(image), time(time), m_reader(reader) {}

    const QImage& image;
    const double time;

    std::vector<TextLine> lines(const TextRead& read) const {
        return m_reader ? (*m_reader)(read) : recognizeTextLines(image, read.region, read.fast);
    }

    // The 180-pixel-wide gray frame, made on first use; none when it cannot be made.
    const std::optional<GrayFrame>& gray() {
        // A separate flag, so that a frame whose gray version can't be made isn't tried again.
        if (!m_grayMade) {
            m_gray = makeGrayFrame(image, kGrayWidth);
            m_grayMade = true;
        }
        return m_gray;
    }

private:
    const TextReader* m_reader;
    bool m_grayMade = false;
    std::optional<GrayFrame> m_gray;
};

// The hint is the first remembered place, which lets the other methods use m_recent.front() and
// back() unchecked. The infinite times let the first frame and the first whole-frame read through.
TextFollowRun::TextFollowRun(std::string target, const Rect& hint, double time)
    : m_target(std::move(target)),
      m_recent{{time, hint}},
      m_last(-std::numeric_limits<double>::infinity()),
      m_lastFull(-std::numeric_limits<double>::infinity()) {}

void TextFollowRun::observe(const QImage& image, double time) { observe(image, time, nullptr); }

void TextFollowRun::observe(const QImage& image, double time, const TextReader& reader) {
    // A frame within 5 ms of the last one observed is taken as the same and adds no sighting.
    if (std::abs(time - m_last) < 0.005)
        return;
    m_last = time;
    Frame frame(image, time, reader ? &reader : nullptr);
    const Rect prediction = predicted(m_recent, time);
    if (const std::optional<Rect> zone = searchZone(frame, prediction)) {
        found(frame, *zone);
        return;
    }
    // A coasted place bypasses found(): it was matched, not read, so it must not renew m_lastSeen,
    // from which the time limit on coasting is counted. The `true` marks such places.
    if (const std::optional<Rect> coasted = coast(frame)) {
        m_ending = Ending::coasted;
        m_sightings.push_back({time, *coasted, true});
        return;
    }
    if (const std::optional<Rect> whole = searchWholeFrame(frame, prediction)) {
        m_ending = Ending::foundFast;  // the next frames are read in the zone around it
        found(frame, *whole);
        return;
    }
    m_ending = Ending::missed;
    missed(frame);
}

// Foretells the reads that observe would ask for at the coming times, one list per time. It plays
// the run forward on copies of the positions and of the last whole-frame time, so the run itself
// is unchanged.
std::vector<std::vector<TextRead>> TextFollowRun::likelyReads(const std::vector<double>& times,
                                                              const QSize& size) const {
    std::vector<Position> recent = m_recent;
    double lastFull = m_lastFull;
    std::vector<std::vector<TextRead>> reads;
    // While the zone shows unchanged pixels no reads are expected, so each time gets an empty
    // list.
    if (m_zoneReused) {
        reads.resize(times.size());
        return reads;
    }
    for (const double time : times) {
        std::vector<TextRead>& frame = reads.emplace_back();
        const Rect prediction = predicted(recent, time);
        if (const std::optional<Rect> zone = zoneAround(prediction)) {
            frame.push_back({zone, true});
            // The accurate read is foretold unless the last frame was settled by a fast read or no
            // frame has ended yet.
            if (m_ending != Ending::foundFast && m_ending != Ending::none)
                frame.push_back({zone, false});
        }
        if (m_ending == Ending::missed) {
            // Follows the ration of searchWholeFrame: at 30 frames a second, an interval of 0.05 s
            // lets every second frame through. After a miss no place is added, so the prediction
            // isn't fed with guesses.
            if (std::abs(time - lastFull) >= wholeFrameInterval(recent, time)) {
                frame.push_back({std::nullopt, false});
                lastFull = time;
            }
        } else {
            remember(recent, time, likelyPlace(recent, time, size));
        }
    }
    return reads;
}

Rect TextFollowRun::likelyPlace(const std::vector<Position>& recent, double time, const QSize& size) {
    // Read text lies on whole pixels, so a steady scroll of a fraction of a pixel a frame
    // reads as steps of one pixel more or less. Each edge follows the straight line through
    // its recent places, which stays near the true motion, and is then put on a pixel.
    double meanTime = 0;
    for (const Position& p : recent)
        meanTime += p.time / double(recent.size());
    // Fits a least-squares line through one edge. Places 0.50, 0.51 and 0.52 at 0, 0.05 and 0.10 s
    // give a slope of 0.2 a second, hence 0.53 at 0.15 s. With a single moment there is no slope
    // and the mean stands.
    auto edge = [&](double (Rect::*of)() const, int pixels) {
        double mean = 0;
        for (const Position& p : recent)
            mean += (p.rect.*of)() / double(recent.size());
        double spread = 0;
        double along = 0;
        for (const Position& p : recent) {
            spread += (p.time - meanTime) * (p.time - meanTime);
            along += (p.time - meanTime) * ((p.rect.*of)() - mean);
        }
        const double at = spread > 0 ? mean + along / spread * (time - meanTime) : mean;
        return pixels > 0 ? std::round(at * pixels) / pixels : at;
    };
    const double x0 = edge(&Rect::minX, size.width());
    const double y0 = edge(&Rect::minY, size.height());
    // The size is the difference of the rounded edges, so the far edges lie on pixels as well.
    return Rect{{x0, y0}, {edge(&Rect::maxX, size.width()) - x0, edge(&Rect::maxY, size.height()) - y0}};
}

// Extends the motion between the oldest and newest remembered centre: 0.03 in 0.1 s is 0.3 a
// second, so 0.05 s later the rectangle has moved by 0.015. Motion slower than 0.02 a second, or a
// newest place over 0.3 s away, leaves it where it was. `recent` must not be empty.
Rect TextFollowRun::predicted(const std::vector<Position>& recent, double time) {
    const Position& first = recent.front();
    const Position& newest = recent.back();
    const double span = newest.time - first.time;
    if (span == 0)
        return newest.rect;
    const double vx = (newest.rect.midX() - first.rect.midX()) / span;
    const double vy = (newest.rect.midY() - first.rect.midY()) / span;
    if (std::hypot(vx, vy) >= 0.02 && std::abs(time - newest.time) <= 0.3)
        return rectMoved(newest.rect, vx * (time - newest.time), vy * (time - newest.time));
    return newest.rect;
}

std::optional<Rect> TextFollowRun::searchZone(Frame& frame, const Rect& p) {
    const std::optional<Rect> zone = zoneAround(p);
    // Cleared before the early return, or likelyReads would go on expecting no reads.
    m_zoneReused = false;
    if (!zone)
        return std::nullopt;
    Look look = zoneLook(frame.image, *zone);
    Look detail = zoneDetail(frame.image, *zone);
    // The same zone showing the same pixels reads the same: its answer stands, found or
    // not. The look alone would keep a stale answer while the text slides a pixel a frame.
    m_zoneReused = m_previous && m_previous->zone == *zone && looksSame(m_previous->look, look) && !detail.empty() &&
                   !looksDiffer(m_previous->detail, detail);
    // Reuse leaves m_ending as it was, since no read was made. A reused miss still sends observe
    // on to coasting and the whole frame.
    if (m_zoneReused)
        return m_previous->found;
    const bool afterGap = std::abs(frame.time - m_recent.back().time) > kRecentSpan;
    // The accurate read is made only when the fast one doesn't locate the text; m_ending records
    // which was last used, and observe overwrites it if the zone gives nothing.
    std::optional<Rect> result = locateText(candidatesOf(frame.lines({zone, true})), m_target, afterGap, p);
    m_ending = Ending::foundFast;
    if (!result) {
        result = locateText(candidatesOf(frame.lines({zone, false})), m_target, afterGap, p);
        m_ending = Ending::foundAccurate;
    }
    // After more than 0.15 s without a place, a hit that m_twins contains is refused as a
    // look-alike. The refusal is stored below, so an unchanged zone keeps it.
    if (result && afterGap && m_twins.contains(*result))
        result.reset();
    m_previous = ZoneSearch{*zone, std::move(look), std::move(detail), result};
    return result;
}

std::optional<Rect> TextFollowRun::coast(Frame& frame) {
    // Counted from the last sighting that was read, so coasting can't prolong itself beyond 1 s.
    if (!m_lastSeen || std::abs(frame.time - m_lastSeen->time) > 1)
        return std::nullopt;
    const std::optional<GrayFrame>& gray = frame.gray();
    if (!gray)
        return std::nullopt;
    // The match steps from the last coasted patch, which follows gradual change, but the result is
    // also held against the patch last read. Without that second test small errors could add up
    // from frame to frame.
    const Patch& reference = m_coast ? *m_coast : m_lastSeen->patch;
    const std::optional<Rect> candidate = matchedPatch(reference.gray, reference.rect, *gray);
    if (!candidate ||
        patchSimilarity(m_lastSeen->patch.gray, *gray, m_lastSeen->patch.rect, *candidate) < 0.45) {
        // Coasting lasts only while every match holds; then it needs a new sighting.
        m_lastSeen.reset();
        m_coast.reset();
        return std::nullopt;
    }
    m_coast = Patch{*gray, *candidate};
    // A coasted frame ends a row of misses and drops an arrival not yet confirmed, so nothing is
    // backfilled from it.
    m_unseen.clear();
    m_arrival.reset();
    remember(m_recent, frame.time, *candidate);
    return candidate;
}

std::optional<Rect> TextFollowRun::searchWholeFrame(Frame& frame, const Rect& prediction) {
    // Reads of the whole frame are rationed, more so once the text has been gone a while,
    // and spent only on a frame that changed.
    if (std::abs(frame.time - m_lastFull) < wholeFrameInterval(m_recent, frame.time))
        return std::nullopt;
    Look look = frameLook(frame.image);
    if (look.empty() || !looksDiffer(look, m_lastLook))
        return std::nullopt;
    // Set only when a read is really made: an unchanged frame doesn't use up the interval, and
    // slow changes add up against the last look that was read.
    m_lastFull = frame.time;
    m_lastLook = std::move(look);
    const std::vector<Rect> matches =
        lookAlikeRects(candidatesOf(frame.lines({std::nullopt, false})), m_target, prediction);
    // Says that the remembered places span under 0.05 s, as when there is just the hint; it
    // doesn't measure movement.
    const bool still = std::abs(m_recent.back().time - m_recent.front().time) < 0.05;
    const std::vector<Rect> remaining = m_twins.update(matches, prediction, still);
    // Forgets the last zone answer even when nothing remains, since m_twins has changed and the
    // same pixels may now be judged differently.
    m_previous.reset();
    if (remaining.empty())
        return std::nullopt;
    return remaining.front();
}

void TextFollowRun::found(Frame& frame, const Rect& rect) {
    remember(m_recent, frame.time, rect);
    m_twins = {};
    m_coast.reset();
    if (const std::optional<GrayFrame>& gray = frame.gray()) {
        m_lastSeen = Seen{frame.time, Patch{*gray, rect}};
        // Misses before this sighting make it an arrival that holds their frames. With misses up
        // to 1.1 s and a read at 1.2 s, another at 1.25 s is too early to confirm it, while one at
        // 1.35 s starts the backfill.
        if (!m_unseen.empty()) {
            m_arrival = Arrival{frame.time, Patch{*gray, rect}, std::move(m_unseen)};
        } else if (m_arrival && std::abs(frame.time - m_arrival->time) >= 0.1) {
            // A second sighting without misses between confirms the arrival.
            backfill(*m_arrival, Patch{*gray, rect});
            // Must follow backfill, which works on this very object by reference.
            m_arrival.reset();
        }
    }
    // Also brings the list back to a known empty state after the move above.
    m_unseen.clear();
    m_sightings.push_back({frame.time, rect, false});
}

void TextFollowRun::missed(Frame& frame) {
    m_arrival.reset();
    if (const std::optional<GrayFrame>& gray = frame.gray()) {
        std::erase_if(m_unseen, [&](const Unseen& u) { return std::abs(u.time - frame.time) > kUnseenSpan; });
        // The index is that of the entry pushed below, so this must come first. It stays right
        // only while m_sightings is appended to or overwritten in place.
        m_unseen.push_back({m_sightings.size(), frame.time, *gray});
    }
    m_sightings.push_back({frame.time, std::nullopt, false});
}

void TextFollowRun::backfill(const Arrival& arrival, const Patch& now) {
    const GrayFrame* referenceGray = &arrival.patch.gray;
    Rect reference = arrival.patch.rect;
    // Goes from the newest miss back in steps, each match serving as the reference for the next.
    // The first failure ends it and leaves the remaining frames as misses; the comparison with
    // `now` keeps the chain from drifting to something else.
    for (auto u = arrival.unseen.rbegin(); u != arrival.unseen.rend(); ++u) {
        const std::optional<Rect> candidate = matchedPatch(*referenceGray, reference, u->gray);
        if (!candidate || patchSimilarity(now.gray, u->gray, now.rect, *candidate) < 0.45)
            return;
        m_sightings[u->index] = {u->time, *candidate, true};
        referenceGray = &u->gray;
        reference = *candidate;
    }
}

void TextFollowRun::remember(std::vector<Position>& recent, double time, const Rect& rect) {
    recent.push_back({time, rect});
    // The place just added is at distance zero and survives, so the list is never left empty.
    std::erase_if(recent, [time](const Position& p) { return std::abs(p.time - time) > kRecentSpan; });
}

double TextFollowRun::wholeFrameInterval(const std::vector<Position>& recent, double time) {
    // Allows up to about 20 whole-frame reads a second at first, and 4 once the last place is over
    // 1 s away.
    return std::abs(time - recent.back().time) > 1 ? 0.25 : 0.05;
}

}  // namespace mirovan

