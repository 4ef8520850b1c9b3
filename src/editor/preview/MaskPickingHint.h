#pragma once

#include <functional>
#include <string>

#include "editor/model/MaskPicking.h"
#include "editor/preview/PreviewCapsule.h"

class QLabel;
class QPushButton;

namespace mirovan {

// The capsule at the top of the preview during a pick: what to do next, a spinner while
// the selector works, and after a failure a warning with "Try Again". Clicks pass
// through to the picture unless there is something to retry.
class MaskPickingHint : public PreviewCapsule {
public:
    MaskPickingHint(std::function<void()> retry, QWidget* parent = nullptr);

    void setPicking(const MaskPicking& picking, bool isPreparing);
    QString text() const;
    QPushButton* tryAgain() const { return m_tryAgain; }
    bool showsSpinner() const;

    // The instruction for the pick; `isPreparing`: the models are being set up.
    static std::string hintText(const MaskPicking& picking, bool isPreparing);

private:
    QWidget* m_spinner;
    QLabel* m_warning;
    QLabel* m_text;
    QPushButton* m_tryAgain;
};

}  // namespace mirovan
