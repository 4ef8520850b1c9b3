#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "model/phone/InputCapabilities.h"
#include "platform/core/Geometry.h"

namespace mirovan {

// One phone action as it is performed: written down during a rehearsal and played back
// by a replayed take. Points are device pixels.
struct TakeStep {
    struct Tap {
        Point point;
        int64_t holdMilliseconds = 70;
        friend bool operator==(const Tap&, const Tap&) = default;
    };
    struct TapText {
        std::string text;
        int64_t index = 1;  // 1-based
        Point fallback;     // tapped when no element shows the text
        friend bool operator==(const TapText&, const TapText&) = default;
    };
    struct Swipe {
        Point from;
        Point to;
        int64_t milliseconds = 400;
        friend bool operator==(const Swipe&, const Swipe&) = default;
    };
    struct Type {
        std::string text;
        friend bool operator==(const Type&, const Type&) = default;
    };
    struct Press {
        PhoneKey key = PhoneKey::home;
        friend bool operator==(const Press&, const Press&) = default;
    };
    struct WaitFor {
        std::string text;
        friend bool operator==(const WaitFor&, const WaitFor&) = default;
    };
    struct Mark {
        friend bool operator==(const Mark&, const Mark&) = default;
    };

    std::variant<Tap, TapText, Swipe, Type, Press, WaitFor, Mark> action;

    friend bool operator==(const TakeStep&, const TakeStep&) = default;
};

}  // namespace mirovan
