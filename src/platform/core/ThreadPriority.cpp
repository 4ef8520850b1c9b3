#include "platform/core/ThreadPriority.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <exception>
#include <future>
#include <mutex>

namespace mirovan {

namespace {

int nicenessOf(pid_t thread) {
    errno = 0;
    const int niceness = getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
    return errno == 0 ? niceness : 0;
}

// The main thread's niceness as the program loaded.
int normalNiceness() {
    static const int niceness = nicenessOf(getpid());
    return niceness;
}

void moveThisThreadTo(ThreadPriority priority) {
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), priority.niceness());
}

// A thread at normal priority that starts threads for others. It is made while the
// program loads, on the main thread, and never ends: a thread made later might already
// run below normal.
class NormalPriorityStarter {
public:
    static NormalPriorityStarter& shared() {
        static NormalPriorityStarter* starter = new NormalPriorityStarter;
        return *starter;
    }

    std::thread start(std::function<void()> body) {
        Request request{std::move(body), {}};
        std::future<std::thread> started = request.started.get_future();
        {
            std::lock_guard lock(m_mutex);
            m_requests.push_back(std::move(request));
        }
        m_wake.notify_one();
        return started.get();
    }

private:
    struct Request {
        std::function<void()> body;
        std::promise<std::thread> started;
    };

    NormalPriorityStarter() {
        std::thread serving([this] { serve(); });
        pthread_setname_np(serving.native_handle(), "Mirovan.Starter");
        serving.detach();
    }

    void serve() {
        for (;;) {
            Request request;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return !m_requests.empty(); });
                request = std::move(m_requests.front());
                m_requests.pop_front();
            }
            try {
                request.started.set_value(std::thread(std::move(request.body)));
            } catch (...) {
                request.started.set_exception(std::current_exception());
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Request> m_requests;
};

// Both are settled on the main thread as the program loads, before any thread is lowered.
[[maybe_unused]] const int kNormalNicenessAtLoad = normalNiceness();
[[maybe_unused]] const NormalPriorityStarter& kStarterMadeAtLoad = NormalPriorityStarter::shared();

}  // namespace

ThreadPriority ThreadPriority::ofThisThread() { return ThreadPriority(nicenessOf(gettid()) - normalNiceness()); }

int ThreadPriority::niceness() const { return normalNiceness() + m_stepsBelowNormal; }

std::thread startThreadAt(ThreadPriority priority, std::function<void()> body) {
    auto atPriority = [priority, body = std::move(body)] {
        moveThisThreadTo(priority);
        body();
    };
    if (ThreadPriority::ofThisThread().stepsBelowNormal() <= priority.stepsBelowNormal())
        return std::thread(std::move(atPriority));
    return NormalPriorityStarter::shared().start(std::move(atPriority));
}

}  // namespace mirovan
