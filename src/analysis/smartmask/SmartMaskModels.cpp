/*
 * Loads four ONNX networks and a table of numbers from a models folder and shares one copy of them
 * between callers. A load takes the kept copy, joins a load already running, or reads the folder
 * itself, opening each network from an optimised copy when that is current and making the copy
 * when it is not. One lock covers the folder's files and another the kept copy; where both are
 * held, the files lock is taken first. A generation number, raised whenever the copy is forgotten,
 * keeps a load that began earlier from storing its result.
 */
#include "analysis/smartmask/SmartMaskModels.h"

#include <unistd.h>

#include <atomic>
#include <system_error>

#include "analysis/smartmask/AnalysisError.h"
#include "platform/core/JsonNode.h"
#include "platform/core/RegularFile.h"
#include "platform/qt/StandardFolders.h"

namespace fs = std::filesystem;

namespace mirovan {

namespace {

constexpr std::size_t kTimeEncodingRows = 7;
constexpr std::size_t kTimeEncodingWidth = 64;
constexpr std::uint64_t kConstantsLimit = 16 << 20;

// A date that cannot be read counts as the distant past.
fs::file_time_type modificationDate(const fs::path& path) {
    // An optimised copy with an unreadable date thus looks older than a model with a real one and
    // is made again.
    std::error_code error;
    auto date = fs::last_write_time(path, error);
    return error ? fs::file_time_type::min() : date;
}

// A name no other writer in this folder uses at the same moment.
fs::path temporaryBeside(const fs::path& path) {
    static std::atomic<unsigned> counter{0};
    // For Compiled/Prompter.onnx in process 812, the first name is
    // Compiled/.Prompter.onnx.812-0.partial. The process number separates processes, the counter
    // the threads of one; staying in the same folder lets the later rename work within one file
    // system.
    return path.parent_path() /
           ("." + path.filename().string() + "." + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
            ".partial");
}

}  // namespace

// The order matters: loadFiles picks the networks by index, so a swapped pair would land in each
// other's members.
const std::array<std::string_view, 4>& SmartMaskModels::names() {
    static const std::array<std::string_view, 4> names{"FrameEncoder", "Prompter", "Propagator", "MemoryEncoder"};
    return names;
}

const std::array<std::string, 4>& SmartMaskModels::requiredFiles() {
    static const std::array<std::string, 4> files = [] {
        std::array<std::string, 4> files;
        for (std::size_t i = 0; i < files.size(); ++i)
            files[i] = std::string(names()[i]) + ".onnx";
        return files;
    }();
    return files;
}

std::vector<std::vector<float>> decodeSmartMaskConstants(std::string_view text) {
    ParsedJson parsed(text);
    JsonNode root = parsed.root();
    auto table = root.isObject() ? root.find("memoryTimeEncoding") : std::nullopt;
    if (!table || !table->isArray())
        throw std::runtime_error("constants.json: memoryTimeEncoding is missing or not a list of rows.");
    std::vector<std::vector<float>> rows;
    for (JsonNode row : table->elements()) {
        if (!row.isArray())
            throw std::runtime_error("constants.json: memoryTimeEncoding holds a row that is not a list.");
        std::vector<float>& values = rows.emplace_back();
        for (JsonNode value : row.elements()) {
            if (!value.isNumber())
                throw std::runtime_error("constants.json: memoryTimeEncoding holds a value that is not a number.");
            // Longer rows and extra rows are kept whole; only the minimum is checked, so a row of
            // 63 numbers throws and one of 65 passes.
            values.push_back(static_cast<float>(value.asDouble()));
        }
        if (values.size() < kTimeEncodingWidth)
            throw std::runtime_error("constants.json: a memoryTimeEncoding row has fewer than 64 numbers.");
    }
    if (rows.size() < kTimeEncodingRows)
        throw std::runtime_error("constants.json: memoryTimeEncoding has fewer than 7 rows.");
    return rows;
}

SmartMaskModelFolder::SmartMaskModelFolder(fs::path folder) : m_folder(std::move(folder)) {}

SmartMaskModelFolder& SmartMaskModelFolder::installed() {
    static SmartMaskModelFolder folder(StandardFolders::applicationSupport() / "Models" / "EdgeTAM");
    return folder;
}

bool SmartMaskModelFolder::isInstalled() const {
    for (const std::string& file : SmartMaskModels::requiredFiles()) {
        std::error_code error;
        if (!fs::exists(fs::symlink_status(m_folder / file, error)))
            return false;
    }
    return true;
}

std::shared_ptr<const SmartMaskModels> SmartMaskModelFolder::load() {
    std::promise<std::shared_ptr<const SmartMaskModels>> outcome;
    std::uint64_t generation = 0;
    {
        // Looking for a kept copy, joining a load and announcing a new one happen under one lock,
        // so two callers cannot both become the loader of the same generation.
        std::unique_lock lock(m_slotLock);
        if (m_slot)
            return m_slot;
        if (m_loading.valid()) {
            auto shared = m_loading;
            // Waiting with the lock held would block the loader, which needs it to store its
            // result. The copied future stays valid when m_loading is reset.
            lock.unlock();
            return shared.get();
        }
        m_loading = outcome.get_future().share();
        generation = m_generation;
    }
    try {
        std::shared_ptr<const SmartMaskModels> models;
        {
            std::lock_guard files(m_filesLock);
            models = loadFiles();
            std::lock_guard lock(m_slotLock);
            // Models of files that were replaced or forgotten meanwhile are not kept.
            if (generation == m_generation) {
                m_slot = models;
                m_loading = {};
            }
        }
        outcome.set_value(models);
        return models;
    } catch (...) {
        {
            std::lock_guard lock(m_slotLock);
            // After a clearLoaded, m_loading may belong to a newer load and must be left alone.
            // Otherwise it is emptied, so the next call tries again instead of meeting the old
            // error.
            if (generation == m_generation)
                m_loading = {};
        }
        outcome.set_exception(std::current_exception());
        throw;
    }
}

std::shared_ptr<const SmartMaskModels> SmartMaskModelFolder::loaded() const {
    std::lock_guard lock(m_slotLock);
    return m_slot;
}

void SmartMaskModelFolder::clearLoaded() {
    std::lock_guard lock(m_slotLock);
    m_slot.reset();
    // Later callers start a fresh load rather than join one that may have read the old files.
    m_loading = {};
    ++m_generation;
}

void SmartMaskModelFolder::removeCompiled() {
    std::error_code ignored;
    fs::remove_all(m_folder / "Compiled", ignored);
}

void SmartMaskModelFolder::replaceFiles(const std::function<void()>& swap) {
    std::lock_guard files(m_filesLock);
    // Forgetting comes before the swap: a load that starts during the swap gets the new
    // generation, waits for the files lock, then reads the new files and may keep them. If `swap`
    // throws, the old networks are already forgotten.
    clearLoaded();
    swap();
}

std::shared_ptr<const SmartMaskModels> SmartMaskModelFolder::loadFiles() {
    auto models = std::make_shared<SmartMaskModels>();
    models->encoder = openNetwork(SmartMaskModels::names()[0]);
    models->prompter = openNetwork(SmartMaskModels::names()[1]);
    models->propagator = openNetwork(SmartMaskModels::names()[2]);
    models->memoryEncoder = openNetwork(SmartMaskModels::names()[3]);
    std::string text = readRegularFile(m_folder / "constants.json", kConstantsLimit);
    models->timeEncoding = decodeSmartMaskConstants(text);
    return models;
}

std::shared_ptr<const SmartMaskNetwork> SmartMaskModelFolder::openNetwork(std::string_view name) {
    fs::path model = m_folder / (std::string(name) + ".onnx");
    fs::path compiled = m_folder / "Compiled" / (std::string(name) + ".onnx");
    std::error_code error;
    // Equal dates count as current.
    if (fs::exists(compiled, error) && modificationDate(compiled) >= modificationDate(model)) {
        try {
            return SmartMaskNetwork::open(compiled, std::nullopt, true);
        } catch (const ModelError&) {
            // A damaged optimised copy: made again from the model once, below.
        }
    }
    fs::create_directories(compiled.parent_path());
    // Written under a name of its own and renamed, so that a reader never meets half a copy.
    fs::path partial = temporaryBeside(compiled);
    try {
        auto network = SmartMaskNetwork::open(model, partial);
        // The rename replaces a stale or damaged copy in one step.
        fs::rename(partial, compiled);
        return network;
    } catch (...) {
        fs::remove(partial, error);
        throw;
    }
}

}  // namespace mirovan
