#pragma once

#include <cstdint>

namespace mirovan {

// The facts of a finished export, handed to the exporter's finish callback.
struct ExportSummary {
    int64_t shortSide = 0;  // pixels on the shorter side of the exported picture
    bool hasCaptions = false;
    bool hasMusic = false;

    friend bool operator==(const ExportSummary&, const ExportSummary&) = default;
};

}  // namespace mirovan
