#pragma once

#include <functional>
#include <string>

#include "editor/model/MaskTracking.h"
#include "editor/preview/PreviewCapsule.h"

class QLabel;
class QPushButton;
class QTimer;

namespace mirovan {

// The dark capsule at the top of the preview while a mask is followed through the
// recording: a progress ring, what the follow does with a running time estimate
// (refreshed every second), and "Cancel".
class FollowingStatusPill : public PreviewCapsule {
public:
    struct Status {
        MaskTracking tracking;
        bool isArea = false;       // the mask was picked as an area
        bool isAway = false;       // the playhead is away from the followed shape
        bool isPreparing = false;  // the smart-mask models are being prepared for a shape follow
    };

    // `now` gives steady seconds, the clock of the follow's start.
    FollowingStatusPill(std::function<double()> now, std::function<void()> cancel, QWidget* parent = nullptr);

    void setStatus(const Status& status);
    QString text() const;
    QPushButton* cancelButton() const { return m_cancel; }

    // "Following shape · About 12 s left"; "Preparing smart masks…" alone while preparing.
    static std::string statusText(const Status& status, double now);

private:
    void refreshText();

    std::function<double()> m_now;
    Status m_status;
    QWidget* m_ring = nullptr;
    QLabel* m_text = nullptr;
    QPushButton* m_cancel = nullptr;
    QTimer* m_timer = nullptr;
};

}  // namespace mirovan
