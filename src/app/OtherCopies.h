#pragma once

#include <cstdint>
#include <vector>

namespace mirovan {

// Other running copies of this program, as the single-instance rule sees them.
class OtherCopies {
public:
    using Id = int64_t;

    virtual ~OtherCopies() = default;

    // The copies running besides this process.
    virtual std::vector<Id> list() = 0;
    // The polite request: the copy quits through its normal quit path.
    virtual void requestQuit(Id copy) = 0;
    virtual bool hasTerminated(Id copy) = 0;
    virtual void forceTerminate(Id copy) = 0;
    // From now on this process is the copy that later launches find.
    virtual void becomeTheRunningCopy() = 0;
};

}  // namespace mirovan
