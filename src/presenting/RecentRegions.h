#pragma once

#include <QRegion>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace mirovan {

// The regions of the shapes asked for lately, each made by `Build`: a corner drag goes back
// and forth over the same sizes, and building a rounded region costs tens of microseconds.
template <class Shape, QRegion (*Build)(const Shape&)>
class RecentRegions {
public:
    static constexpr std::size_t kKept = 64;

    // The same region as Build(shape).
    const QRegion& region(const Shape& shape) {
        const auto kept = std::find_if(m_kept.begin(), m_kept.end(), [&](const Kept& k) { return k.shape == shape; });
        if (kept != m_kept.end()) {
            // Moved to the end, the latest.
            std::rotate(kept, kept + 1, m_kept.end());
            return m_kept.back().region;
        }
        if (m_kept.size() == kKept)
            m_kept.erase(m_kept.begin());
        m_kept.push_back({shape, Build(shape)});
        return m_kept.back().region;
    }

private:
    struct Kept {
        Shape shape;
        QRegion region;
    };
    // The latest last.
    std::vector<Kept> m_kept;
};

}  // namespace mirovan
