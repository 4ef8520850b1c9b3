#pragma once

#include "platform/core/pixels/ChangedBlocks.h"
#include "platform/core/pixels/ColumnMixer.h"
#include "platform/core/pixels/CoverageRows.h"
#include "platform/core/pixels/GrayValues.h"
#include "platform/core/pixels/NoiseRows.h"
#include "platform/core/pixels/PatchDots.h"
#include "platform/core/pixels/PixelLevel.h"
#include "platform/core/pixels/Rec709Rows.h"
#include "platform/core/pixels/Rec709TenBitRows.h"
#include "platform/core/pixels/RingShading.h"
#include "platform/core/pixels/RowHalving.h"
#include "platform/core/pixels/RowMixing.h"
#include "platform/core/pixels/SampleColumnMixer.h"
#include "platform/core/pixels/SrgbGrayRow.h"

namespace mirovan {

// Every pixel loop that has a wider form than plain C++, at one level. Each level's
// results are the plain ones, byte for byte, but for `patchDots`, whose float sums are
// added in another order.
struct PixelKernels {
    PixelLevel level;
    MixRowsKernel mixRows;
    MixColumnsKernel mixColumns;
    MixSampleColumnsKernel mixSampleColumns;
    HalveRowsKernel halveRows;
    SrgbGrayRowKernel srgbGrayRow;
    Rec709RowsKernel rec709Rows;
    Rec709TenBitRowsKernel rec709TenBitRows;
    PatchDotsKernel patchDots;
    LayRunKernel layRun;
    RingSpansKernel ringSpans;
    ScaleCoverageRowKernel scaleCoverageRow;
    CoverageOverRowKernel coverageOverRow;
    DitherRowKernel ditherRow;
    GrainRowKernel grainRow;
    GrayValuesKernel grayValues;
    MarkChangedBlocksKernel markChangedBlocks;
};

// The kernels of the level this process runs at: the processor's widest, or the one
// MIROVAN_PIXEL_LEVEL names ("plain", "sse2", "avx2") when the processor runs it.
const PixelKernels& pixelKernels();

// The kernels of `level`, or of the processor's widest when it does not run `level`.
const PixelKernels& pixelKernelsAt(PixelLevel level);

// Makes the process run at `level` from now on (at most the processor's widest), for
// tests and measurements that compare the levels; gives the level left.
PixelLevel usePixelLevel(PixelLevel level);

}  // namespace mirovan
