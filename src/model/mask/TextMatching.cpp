/*
 * Grades recognised lines against a followed text and picks, or builds, the rectangles that may
 * hold it. Texts are first turned into lists of lower-cased, composed clusters; readsLike grades
 * two such lists, and the locating functions combine that grade with height and position tests.
 * The merging functions make longer lines out of neighbouring ones, which can then be matched in
 * the same way. TextTwins alone carries state from call to call, so its updates must follow the
 * order of the run.
 */
#include "model/mask/TextMatching.h"

#include <algorithm>

#include "model/mask/RectMath.h"
#include "model/text/UnicodeText.h"

namespace mirovan {

namespace {

// A text as its user-perceived characters, each in composed form.
using Clusters = std::vector<std::string>;

Clusters loweredClusters(std::string_view text) {
    return graphemeClusters(canonicallyComposed(lowerCased(text)));
}

bool isWhiteSpaceCluster(const std::string& cluster) {
    return withoutWhiteSpace(cluster).empty();
}

Clusters withoutBlankClusters(Clusters clusters) {
    std::erase_if(clusters, isWhiteSpaceCluster);
    return clusters;
}

// A cluster belongs to a class by its base character, so marks stay with their letter.
Clusters normalizedClusters(std::string_view text) {
    const Clusters all = loweredClusters(text);
    Clusters kept;
    std::copy_if(all.begin(), all.end(), std::back_inserter(kept),
                 [](const std::string& cluster) { return isLetterOrNumber(cluster); });
    // A text of symbols alone, such as "?!", would otherwise become empty and equal every other
    // such text.
    return kept.empty() ? withoutBlankClusters(all) : kept;
}

// An empty part is found in any non-empty text, so callers must rule it out first: readsLike tests
// the target, and isTextFragment's length test never passes an empty line.
bool containsRun(const Clusters& text, const Clusters& part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end()) != text.end();
}

double similarity(const Clusters& a, const Clusters& b) {
    if (a.empty())
        return b.empty() ? 1 : 0;
    if (b.empty())
        return 0;
    // Edit distance with two rows: `previous` holds the costs for the first i − 1 clusters of `a`,
    // `current` those for i. "cat" against "cart" needs one insertion, giving 1 − 1/4 = 0.75.
    std::vector<size_t> previous(b.size() + 1), current(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (size_t j = 1; j <= b.size(); ++j)
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
        std::swap(previous, current);
    }
    return 1 - double(previous[b.size()]) / double(std::max(a.size(), b.size()));
}

bool heightRatioWithin(const Rect& line, const Rect& reference, double low, double high) {
    // The floor avoids dividing by zero for a flat reference.
    const double ratio = line.height() / std::max(reference.height(), 0.0001);
    return ratio >= low && ratio <= high;
}

// Kind 0 (similar) or 1 (contains the target); none otherwise.
std::optional<int> readsLike(const Clusters& line, const Clusters& target) {
    // Similarity is tried first, so a line that both resembles and contains the target gets the
    // better kind 0. "stop here" against "stop" scores 1 − 4/8 = 0.5 and gets kind 1 by
    // containment.
    if (similarity(line, target) >= 0.75)
        return 0;
    if (!target.empty() && containsRun(line, target))
        return 1;
    return std::nullopt;
}

}  // namespace

std::string normalizedText(std::string_view text) {
    std::string joined;
    for (const std::string& cluster : normalizedClusters(text))
        joined += cluster;
    return joined;
}

double textSimilarity(std::string_view a, std::string_view b) {
    return similarity(normalizedClusters(a), normalizedClusters(b));
}

bool isTextFragment(std::string_view line, std::string_view target) {
    // Punctuation is kept here, unlike in normalizedClusters, so a fragment has to match the
    // target's symbols too.
    const Clusters l = withoutBlankClusters(loweredClusters(line));
    const Clusters t = withoutBlankClusters(loweredClusters(target));
    const size_t n = t.size();
    // A target of 20 clusters needs a piece of at least 3 · 20 / 10 = 6.
    const bool longEnough = 3 * n < 40 ? l.size() > 3 : l.size() >= 3 * n / 10;
    return longEnough && containsRun(t, l);
}

bool matchesExpectedPosition(const Rect& c, const Rect& e, bool near) {
    if (near)
        return centreDistance(c, e) <= std::max(3 * e.height(), 0.2);
    // A box that shares one side with the expected box but is narrower has its centre shifted by
    // half the width difference, so that much is added horizontally. With an expected height of
    // 0.02 the tolerance itself is 0.03.
    const double tolerance = std::max(0.015, 1.5 * e.height());
    return std::abs(c.midY() - e.midY()) <= tolerance &&
           std::abs(c.midX() - e.midX()) <= tolerance + 0.5 * std::abs(e.width() - c.width());
}

std::vector<Rect> lookAlikeRects(const std::vector<TextLine>& lines, std::string_view target, const Rect& reference) {
    const Clusters t = normalizedClusters(target);
    struct Match {
        int kind;
        double distance;
        Rect rect;
    };
    std::vector<Match> matches;
    for (const TextLine& line : lines) {
        if (!heightRatioWithin(line.rect, reference, 0.5, 2))
            continue;
        if (const auto kind = readsLike(normalizedClusters(line.text), t))
            matches.push_back({*kind, centreDistance(line.rect, reference), line.rect});
    }
    // Kind outranks distance: a similar line far away comes before a containing line close by.
    // Full ties keep the order of `lines`.
    std::stable_sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
        return a.kind != b.kind ? a.kind < b.kind : a.distance < b.distance;
    });
    std::vector<Rect> rects;
    for (const Match& match : matches)
        rects.push_back(match.rect);
    return rects;
}

std::optional<Rect> locateText(const std::vector<TextLine>& lines, std::string_view target, bool near,
                               const Rect& expected) {
    const Clusters t = normalizedClusters(target);
    std::vector<std::pair<int, Rect>> found;
    for (const TextLine& line : lines) {
        if (!heightRatioWithin(line.rect, expected, 0.4, 1.6) || !matchesExpectedPosition(line.rect, expected, near))
            continue;
        const Clusters normalized = normalizedClusters(line.text);
        std::optional<int> kind = readsLike(normalized, t);
        if (!kind && isTextFragment(line.text, target))
            kind = 3;
        if (!kind) {
            // Kind 2 accepts a badly misread line because it sits where the text was expected. It
            // needs a target of at least 6 clusters, an overlap of at least half the union and a
            // similarity of at least 0.3. Two equal boxes shifted sideways by a third of their
            // width just reach the overlap limit: 2/3 over 4/3 is 0.5.
            if (near || t.size() < 6 || !rectsOverlap(line.rect, expected))
                continue;
            const double overlap = rectArea(rectIntersection(line.rect, expected));
            const double iou = overlap / (rectArea(expected) + rectArea(line.rect) - overlap);
            if (iou < 0.5 || similarity(normalized, t) < 0.3)
                continue;
            kind = 2;
        }
        found.emplace_back(*kind, line.rect);
    }
    if (found.empty())
        return std::nullopt;
    // Lower kinds are stronger, so fragments (kind 3) count only when nothing better was found.
    const int best = std::min_element(found.begin(), found.end(), [](const auto& a, const auto& b) {
                         return a.first < b.first;
                     })->first;
    std::optional<Rect> answer;
    for (const auto& [kind, rect] : found) {
        if (kind != best)
            continue;
        // Fragments are pieces of one text and are united; for the other kinds each line is a
        // whole candidate, and the nearest wins, the earlier one on a tie.
        if (best == 3)
            answer = answer ? rectUnion(*answer, rect) : rect;
        else if (!answer || centreDistance(rect, expected) < centreDistance(*answer, expected))
            answer = rect;
    }
    return answer;
}

// Without an expected place the first call keeps all candidates and records an empty list, which
// still counts as recorded. From then on `expected` and `near` are not consulted.
std::vector<Rect> TextTwins::update(std::vector<Rect> candidates, const std::optional<Rect>& expected, bool near) {
    if (!rects) {
        std::vector<Rect> kept;
        for (const Rect& c : candidates)
            if (!expected || matchesExpectedPosition(c, *expected, near))
                kept.push_back(c);
        rects.emplace();
        for (const Rect& c : candidates)
            if (std::find(kept.begin(), kept.end(), c) == kept.end())
                rects->push_back(c);
        return kept;
    }
    std::vector<Rect> moved;
    for (const Rect& twin : *rects) {
        auto nearest = candidates.end();
        for (auto it = candidates.begin(); it != candidates.end(); ++it)
            if (heightRatioWithin(*it, twin, 0.75, 1.33) &&
                (nearest == candidates.end() || centreDistance(*it, twin) < centreDistance(*nearest, twin)))
                nearest = it;
        // A claimed candidate is removed so that two look-alikes cannot follow the same one, and
        // it is copied before the erase invalidates the iterator. A look-alike with no candidate
        // within 0.12 is dropped from tracking.
        if (nearest != candidates.end() && centreDistance(*nearest, twin) <= 0.12) {
            moved.push_back(*nearest);
            candidates.erase(nearest);
        }
    }
    rects = std::move(moved);
    return candidates;
}

bool TextTwins::contains(const Rect& rect) const {
    return rects && std::any_of(rects->begin(), rects->end(),
                                [&](const Rect& twin) { return centreDistance(twin, rect) <= 0.12; });
}

namespace {

std::vector<TextLine> sortedBy(std::vector<TextLine> lines, double (Rect::*edge)() const) {
    std::stable_sort(lines.begin(), lines.end(),
                     [edge](const TextLine& a, const TextLine& b) { return (a.rect.*edge)() < (b.rect.*edge)(); });
    return lines;
}

// Joins up to two later lines to each seed in turn; `joins` says of a candidate whether
// it joins the block, skips, or ends the seed's walk.
enum class Join { take, skip, stop };
// Each growth step is stored, so lines A, B and C that all join give AB, ABC and BC. Single lines
// are not in the result. `tallest` is the height of the tallest single line in the block, since
// the block's own height grows with each join.
template <typename Rule>
std::vector<TextLine> mergeSeeds(const std::vector<TextLine>& sorted, Rule joins) {
    std::vector<TextLine> merged;
    for (size_t i = 0; i < sorted.size(); ++i) {
        TextLine block = sorted[i];
        double tallest = block.rect.height();
        int count = 1;
        for (size_t j = i + 1; j < sorted.size() && count <= 2; ++j) {
            const TextLine& c = sorted[j];
            const Join join = joins(block.rect, tallest, c.rect);
            if (join == Join::stop)
                break;
            if (join == Join::skip)
                continue;
            tallest = std::max(tallest, c.rect.height());
            block = {block.text + " " + c.text, rectUnion(block.rect, c.rect)};
            ++count;
            merged.push_back(block);
        }
    }
    return merged;
}

}  // namespace

std::vector<TextLine> mergeRectsByRow(const std::vector<TextLine>& lines) {
    return mergeSeeds(sortedBy(lines, &Rect::minY), [](const Rect& block, double tallest, const Rect& c) {
        if (c.minY() - block.maxY() > std::max(tallest, c.height()))
            return Join::stop;
        // Skips a line that reaches more than half a line height into the block, or that shares no
        // horizontal extent with it; later lines may still join.
        if (c.minY() < block.maxY() - 0.5 * tallest || block.maxX() <= c.minX() || c.maxX() <= block.minX())
            return Join::skip;
        return Join::take;
    });
}

std::vector<TextLine> mergeRectsByColumn(const std::vector<TextLine>& lines) {
    return mergeSeeds(sortedBy(lines, &Rect::minX), [](const Rect& block, double, const Rect& c) {
        // Pieces share a row when they overlap by at least half the shorter height. A piece may
        // start before the block's right edge by up to its own height, which tolerates boxes that
        // overlap slightly.
        const double overlap = std::min(block.maxY(), c.maxY()) - std::max(block.minY(), c.minY());
        if (overlap < 0.5 * std::min(block.height(), c.height()) || c.minX() < block.maxX() - c.height())
            return Join::skip;
        return Join::take;
    });
}

}  // namespace mirovan
