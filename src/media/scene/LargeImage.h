#pragma once

#include <QImage>

namespace mirovan {

// A picture whose pixels live in a LargeBuffer: memory that faults in a huge page at a
// time where the kernel allows, instead of one fault per 4 KB page, which makes a fresh
// picture of several megabytes far cheaper to fill. Rows are laid out as QImage lays them
// out; the pixels start uninitialised. Null when the memory cannot be had, as QImage's own
// constructor is.
QImage makeLargeImage(QSize size, QImage::Format format);

}  // namespace mirovan
