#pragma once

#include <optional>
#include <vector>

#include "model/mask/MaskFollowing.h"

namespace mirovan {

// How a list of text sightings of one follow run becomes segments of mask keys. Pure
// functions of values; times in recording seconds, rectangles normalised to the video.

// Velocity of the text in frame units per second from the last two keys; (0, 0) with
// fewer than two or when they share a time.
Point textVelocity(const std::vector<MaskKey>& keys);

// Whether a mask rectangle `rect` at `time` lies too far from where the keys' recent
// motion (over the last tenth of a second) would carry the last key: more than twice the
// larger of the two heights.
bool isTextJump(const std::vector<MaskKey>& keys, const Rect& rect, double time);

// The sightings sorted by time, where text that comes into view from outside the frame
// gets guessed boxes back through at most half a second of absent frames.
std::vector<TextSighting> backfillEnteringText(std::vector<TextSighting> sightings);

// A segment of moving text extended with guessed keys into the absent frames within
// 0.1 s of its first and last keys, each covering the key and its copy moved on along the
// text's motion (the overlap of the two would uncover the text as it moves).
TextSegment extendMovingSegment(TextSegment segment, const std::vector<TextSighting>& sortedSightings,
                                double runEnd);

// The stretches in which the text is seen. A stretch goes on across absent frames unless
// the text is back later than `maxGap` after its last key or somewhere it could not have
// moved to; keys are the text rectangles grown by the margins (0.35 each when none). A
// key that may be off (a guess, or a read of a part of the text) also covers the nearest
// sure keys before and after it.
std::vector<TextSegment> textSegments(const std::vector<TextSighting>& sightings, double runEnd, double maxGap,
                                      const std::optional<TextMargins>& margins);

}  // namespace mirovan
