#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/smartmask/FloatTensor.h"

namespace mirovan {

// One input of a run: the network's input name and the tensor to hand it.
struct NamedInput {
    std::string_view name;
    const FloatTensor& tensor;
};

// One loaded network. Every network of the process runs on one shared pool of intra-op
// threads, which do not spin, so a finished or stopped run leaves the cores free.
// Runs may happen from several threads at once.
class SmartMaskNetwork {
public:
    // Loads the model file. With `optimisedCopy`, the graph is optimised fully and the
    // optimised graph written to that path as well; `alreadyOptimised` loads such a copy
    // without optimising it again. Throws ModelError.
    static std::shared_ptr<const SmartMaskNetwork> open(const std::filesystem::path& model,
                                                        const std::optional<std::filesystem::path>& optimisedCopy,
                                                        bool alreadyOptimised = false);

    ~SmartMaskNetwork();

    // How the outputs reach the caller: `held` keeps the runtime's own buffers (the usual
    // way, without copying tens of megabytes a frame); `copied` copies them into fresh
    // values, the plain way, giving the same tensors.
    enum class Outputs { held, copied };

    // Runs the network and returns every output it gives. A stop requested while it runs
    // ends the run at the runtime's next check (CancelledError); so does one requested
    // before. Throws ModelError when the runtime refuses the inputs or fails. Held outputs
    // stay valid after the network itself is let go.
    NamedTensors run(std::span<const NamedInput> inputs, std::stop_token stop = {},
                     Outputs outputs = Outputs::held) const;

    const std::vector<std::string>& inputNames() const;
    const std::vector<std::string>& outputNames() const;

private:
    struct Session;
    explicit SmartMaskNetwork(std::unique_ptr<Session> session);
    std::shared_ptr<Session> m_session;
};

}  // namespace mirovan
