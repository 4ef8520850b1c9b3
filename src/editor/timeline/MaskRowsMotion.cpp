/*
 * Holds one spring for how far the rows are open and one per mask for its top, all read against
 * the executor's clock. `follow` sets the targets, and while a spring moves, a chain of delayed
 * calls notifies `stepped` so that listeners read the new positions. The chain ends by itself when
 * everything has settled.
 */
#include "editor/timeline/MaskRowsMotion.h"

#include <algorithm>

namespace mirovan {

namespace {

constexpr Seconds kFrame{1.0 / 60};

SpringGlide glide(double at) {
    SpringGlide spring;
    spring.from = spring.to = at;
    spring.response = MaskRowsMotion::kResponse;
    spring.damping = MaskRowsMotion::kDamping;
    return spring;
}

// A settled spring stands exactly on its target.
double valueOf(const SpringGlide& spring, double now) { return spring.isMoving(now) ? spring.at(now) : spring.to; }

}  // namespace

MaskRowsMotion::MaskRowsMotion(MainExecutor& main) : m_main(main), m_openness(glide(1)) {}

// The pending call captures `this`, so it must not outlive the object.
MaskRowsMotion::~MaskRowsMotion() { m_frame.cancel(); }

double MaskRowsMotion::now() const { return Seconds(m_main.now().time_since_epoch()).count(); }

void MaskRowsMotion::follow(const std::vector<Uuid>& ids, bool collapsed) {
    const double t = now();
    // The first state an editor shows is taken as it is.
    const bool animates = m_isFollowing;
    m_isFollowing = true;
    m_openness.retarget(collapsed ? 0 : 1, t, animates);
    // Sorted copies compare the masks regardless of order: A, B, C against C, A, B counts as a
    // reorder, while A, B against A, B, C does not.
    std::vector<Uuid> sortedOld = m_ids, sortedNew = ids;
    std::sort(sortedOld.begin(), sortedOld.end());
    std::sort(sortedNew.begin(), sortedNew.end());
    // Only a reorder of the same masks glides; added or deleted masks reflow at once.
    const bool reordered = animates && sortedOld == sortedNew;
    std::map<Uuid, SpringGlide> tops;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const double target = kRowHeight * double(i);
        auto known = m_tops.find(ids[i]);
        // A known mask keeps its spring, so a reorder in mid-glide continues from there; a new one
        // starts at its target.
        SpringGlide spring = known != m_tops.end() ? known->second : glide(target);
        spring.retarget(target, t, reordered);
        tops.emplace(ids[i], spring);
    }
    m_tops = std::move(tops);
    m_ids = ids;
    if (isMoving())
        scheduleFrame();
}

double MaskRowsMotion::openness() const { return valueOf(m_openness, now()); }

double MaskRowsMotion::rowTop(const Uuid& id) const {
    auto found = m_tops.find(id);
    return found == m_tops.end() ? 0 : valueOf(found->second, now());
}

bool MaskRowsMotion::isMoving() const {
    const double t = now();
    return m_openness.isMoving(t) ||
           std::any_of(m_tops.begin(), m_tops.end(), [t](const auto& entry) { return entry.second.isMoving(t); });
}

void MaskRowsMotion::scheduleFrame() {
    if (m_frame.isScheduled())
        return;
    m_frame = m_main.postAfter(kFrame, [this] {
        // Cleared first, because `scheduleFrame` does nothing while a call counts as scheduled.
        m_frame = {};
        if (isMoving())
            scheduleFrame();
        // Runs even when no further frame was booked, which gives listeners the final resting
        // position.
        stepped.notify();
    });
}

}  // namespace mirovan
