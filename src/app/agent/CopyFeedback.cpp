/*
 * Changes the copied flag before calling the owner's callback, so the callback already reads the
 * new state.
 */
#include "app/agent/CopyFeedback.h"

#include <QTimer>

namespace mirovan {

void CopyFeedback::copied() {
    m_isCopied = true;
    m_onChange();
    QTimer::singleShot(kResetMilliseconds, this, [this] { reset(); });
}

void CopyFeedback::reset() {
    if (!m_isCopied)
        return;
    m_isCopied = false;
    m_onChange();
}

}  // namespace mirovan
