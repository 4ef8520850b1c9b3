#pragma once

#include <QColor>

namespace mirovan {

// The green of a done step in the phone-setup window.
inline const QColor kSetupDoneGreen{0x34, 0xc7, 0x59};

}  // namespace mirovan
