/*
 * Offers targets in a fixed order, comparing strictly: a movie of exactly 25,000,000 bytes gets
 * the 10 MB limit but not 25.
 */
#include "model/project/edit/CompressionTarget.h"

namespace mirovan {

std::vector<CompressionTarget> CompressionTarget::choices(int64_t fileBytes, int shortSide) {
    std::vector<CompressionTarget> offered{half()};
    if (shortSide > 1080)
        offered.push_back(sharing());
    for (int megabytes : {10, 25, 50})
        if (fileBytes > int64_t{megabytes} * 1'000'000)
            offered.push_back(limit(megabytes));
    return offered;
}

}  // namespace mirovan
