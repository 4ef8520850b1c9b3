/*
 * Queues edit documents to a single writer thread and reports how each write ended. Both entry
 * points take a generation number and publish it before posting, and the write step compares its
 * own number with the newest when its turn comes. Results return through the main executor for a
 * queued save, or through a promise for a waiting one.
 */
#include "editor/model/EditsSaver.h"

#include <cstring>
#include <future>

#include "platform/core/AtomicFile.h"

namespace mirovan {

EditsSaver::EditsSaver(MainExecutor& main, ProjectBundle bundle) : m_main(main), m_bundle(std::move(bundle)) {}

void EditsSaver::save(ProjectEdits snapshot, Done done) {
    const std::uint64_t generation = ++m_nextGeneration;
    m_newest.store(generation);
    m_writer.post([this, generation, snapshot = std::move(snapshot), done = std::move(done)] {
        Result result = write(generation, snapshot);
        m_main.post([done, result] { done(result); });
    });
}

EditsSaver::Result EditsSaver::saveAndWait(ProjectEdits snapshot) {
    const std::uint64_t generation = ++m_nextGeneration;
    m_newest.store(generation);
    std::promise<Result> finished;
    std::future<Result> result = finished.get_future();
    // Capturing the locals by reference works because get() below blocks until set_value has run.
    // The blocked main thread can't queue a newer generation meanwhile, so this write isn't
    // superseded.
    m_writer.post([this, generation, &snapshot, &finished] { finished.set_value(write(generation, snapshot)); });
    return result.get();
}

EditsSaver::Result EditsSaver::write(std::uint64_t generation, const ProjectEdits& snapshot) {
    // With 1 being written and 2 and 3 queued, 2 is skipped because 2 < 3, then 3 is written.
    if (generation < m_newest.load())
        return {Outcome::superseded, {}};
    try {
        ProjectBundle::writeEdits(snapshot, m_bundle.editsFile());
        return {Outcome::written, {}};
    } catch (...) {
        // Turning every exception into a result keeps the promise in saveAndWait fulfilled;
        // otherwise its caller would never get an answer.
        return {Outcome::failed, reasonOf(std::current_exception())};
    }
}

std::string EditsSaver::reasonOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const FileWriteError& failure) {
        return std::string(std::strerror(failure.code)) + " (" + std::to_string(failure.code) + ").";
    } catch (const std::filesystem::filesystem_error& failure) {
        // Must stay ahead of std::exception, its base class, or the error code would be lost from
        // the text.
        return failure.code().message() + " (" + std::to_string(failure.code().value()) + ").";
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
        return "An unknown error occurred.";
    }
}

}  // namespace mirovan
