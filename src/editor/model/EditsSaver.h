#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "media/project/ProjectBundle.h"
#include "model/project/edit/ProjectEdits.h"
#include "platform/core/MainExecutor.h"
#include "platform/core/SerialExecutor.h"

namespace mirovan {

// Writes the edit document of one open project on a thread of its own, one write at a
// time, so the main thread only hands over a copy. Every write carries a generation
// number: one that a newer write has overtaken before it started is skipped, so an older
// document never lands after a newer one. Destruction finishes the write in flight.
class EditsSaver {
public:
    enum class Outcome { written, superseded, failed };
    struct Result {
        Outcome outcome = Outcome::written;
        std::string reason;  // for a failure: the system's reason, as a sentence
    };
    // Called on the main thread with the result of one write.
    using Done = std::function<void(const Result&)>;

    EditsSaver(MainExecutor& main, ProjectBundle bundle);
    EditsSaver(const EditsSaver&) = delete;
    EditsSaver& operator=(const EditsSaver&) = delete;

    // Queues a write of `snapshot` behind the write in flight.
    void save(ProjectEdits snapshot, Done done);
    // Writes `snapshot` after the writes already queued and waits for it.
    Result saveAndWait(ProjectEdits snapshot);

    // The failure reason of an exception thrown by a write.
    static std::string reasonOf(std::exception_ptr error);

private:
    Result write(std::uint64_t generation, const ProjectEdits& snapshot);

    MainExecutor& m_main;
    const ProjectBundle m_bundle;
    std::uint64_t m_nextGeneration = 0;         // main thread
    std::atomic<std::uint64_t> m_newest{0};     // the newest generation queued
    SerialExecutor m_writer{"Mirovan.Edits"};  // last, so it finishes before the rest goes
};

}  // namespace mirovan
