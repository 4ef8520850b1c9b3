#pragma once

#include <map>
#include <vector>

#include "model/stage/SpringGlide.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/Signal.h"
#include "platform/core/Uuid.h"

namespace mirovan {

// Where the mask rows stand while they spring: collapsing or showing them, and a mask
// moved up or down, glide to their new place on one spring (response 0.25 s, damping
// 0.85) on the main executor's clock; other changes (a mask added or deleted) are shown
// at once. The mask lane and the label column both read it, so they stay lined up.
class MaskRowsMotion {
public:
    static constexpr double kResponse = 0.25;
    static constexpr double kDamping = 0.85;
    static constexpr double kRowHeight = 30;

    explicit MaskRowsMotion(MainExecutor& main);
    ~MaskRowsMotion();
    MaskRowsMotion(const MaskRowsMotion&) = delete;
    MaskRowsMotion& operator=(const MaskRowsMotion&) = delete;

    // The model's masks in order and whether their rows are collapsed.
    void follow(const std::vector<Uuid>& ids, bool collapsed);

    // 1 with the rows shown, 0 collapsed, in between while springing.
    double openness() const;
    // The height the rows take below the summary row.
    double rowsHeight() const { return kRowHeight * double(m_ids.size()) * openness(); }
    // A mask row's top below the summary row (its place in the list once settled).
    double rowTop(const Uuid& id) const;
    bool isMoving() const;

    // Each frame of a spring, and once more when it has come to rest.
    Signal<> stepped;

private:
    double now() const;
    void scheduleFrame();

    MainExecutor& m_main;
    std::vector<Uuid> m_ids;
    bool m_isFollowing = false;
    SpringGlide m_openness;
    std::map<Uuid, SpringGlide> m_tops;
    DelayedCall m_frame;
};

}  // namespace mirovan
