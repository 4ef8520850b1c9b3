/*
 * Lets two racing events, the end of the work and a deadline, give one answer through a shared
 * State. Both hold that State by shared pointer, so it outlives the TerminateReply while either is
 * pending.
 */
#include "app/TerminateReply.h"

namespace mirovan {

void TerminateReply::State::replyOnce() {
    if (replied)
        return;
    // Set before the answer runs, so a nested call returns at once.
    replied = true;
    deadline.cancel();
    if (auto answer = std::move(reply))
        answer();
}

TerminateReply::TerminateReply(MainExecutor& executor, Task<void> work, Seconds limit,
                               std::function<void()> reply)
    : m_state(std::make_shared<State>()) {
    m_state->reply = std::move(reply);
    m_state->deadline = executor.postAfter(limit, [state = m_state] { state->replyOnce(); });
    m_work = spawn(executor, replyAfter(std::move(work), m_state));
}

TerminateReply::~TerminateReply() {
    // Emptied first, so a late replyOnce has nothing to call.
    m_state->reply = nullptr;
    m_state->deadline.cancel();
}

Task<void> TerminateReply::replyAfter(Task<void> work, std::shared_ptr<State> state) {
    try {
        co_await std::move(work);
    } catch (const CancelledError&) {
        co_return;  // the reply itself was dropped
    } catch (...) {
        // A failed restore still lets the application quit.
    }
    state->replyOnce();
}

}  // namespace mirovan
