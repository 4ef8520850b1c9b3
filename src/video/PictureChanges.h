#pragma once

#include <optional>
#include <vector>

#include "video/PictureBox.h"

struct AVFrame;

namespace mirovan {

// Where `now` differs from `before`, two 8-bit 4:2:0 pictures of one size, in luma
// pixels: the blocks of 16 rows by 32 columns that differ in any plane (a chroma sample
// standing for the two columns and two rows it covers), a row's neighbouring blocks in one
// box and boxes carried on down where that adds little. Empty when they are the same;
// none when they are not two such pictures. A phone's screen mostly stands still from one
// picture to the next, so this is usually a small part of it.
std::optional<std::vector<PictureBox>> changedBoxes(const AVFrame& now, const AVFrame& before);

}  // namespace mirovan
