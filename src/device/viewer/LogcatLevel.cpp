#include "device/viewer/LogcatLevel.h"

#include <cstddef>

namespace mirovan {

LogcatLevelColor logcatLevelColor(std::string_view text) {
    // Characters, not bytes: skip 19 of them (UTF-8 lead bytes start each).
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        if (characters++ < 19)
            continue;
        switch (text[i]) {
        case 'E':
        case 'F':
            return LogcatLevelColor::red;
        case 'W':
            return LogcatLevelColor::orange;
        case 'D':
        case 'V':
            return LogcatLevelColor::secondary;
        default:
            return LogcatLevelColor::primary;
        }
    }
    return LogcatLevelColor::primary;
}

}  // namespace mirovan
