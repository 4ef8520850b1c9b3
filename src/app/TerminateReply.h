#pragma once

#include <functional>
#include <memory>

#include "platform/core/MainExecutor.h"
#include "platform/core/Task.h"

namespace mirovan {

// The answer to a quit request: given once, when `work` has finished (however it ended)
// or when `limit` has passed, whichever comes first. Destroying the reply before it was
// given drops it.
class TerminateReply {
public:
    TerminateReply(MainExecutor& executor, Task<void> work, Seconds limit,
                   std::function<void()> reply);
    ~TerminateReply();
    TerminateReply(const TerminateReply&) = delete;
    TerminateReply& operator=(const TerminateReply&) = delete;

    bool hasReplied() const { return m_state->replied; }

private:
    struct State {
        bool replied = false;
        std::function<void()> reply;
        DelayedCall deadline;
        void replyOnce();
    };
    static Task<void> replyAfter(Task<void> work, std::shared_ptr<State> state);

    std::shared_ptr<State> m_state;
    TaskHandle m_work;
};

}  // namespace mirovan
