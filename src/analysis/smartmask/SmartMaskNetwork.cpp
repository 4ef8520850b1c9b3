/*
 * Loads an ONNX model into a runtime session and runs it on float tensors, turning the runtime's
 * exceptions into ModelError or CancelledError. Opening a network copies out its input and output
 * names once; a run then lends the runtime the caller's tensors without copying them, asks for the
 * outputs by those stored names and returns the float ones keyed by name. Sessions own no threads
 * but draw on one process-wide environment, which therefore has to exist before a session is made.
 * Held outputs share ownership of the session, so their buffers may outlive the network object.
 */
#include "analysis/smartmask/SmartMaskNetwork.h"

#include <onnxruntime_cxx_api.h>

#include "analysis/smartmask/AnalysisError.h"
#include "platform/core/Task.h"

namespace mirovan {

namespace {

// The runtime's environment, made once: one global intra-op pool for every session, its
// threads sleeping rather than spinning between runs.
Ort::Env& runtimeEnvironment() {
    // Allocated once, on the first call, and never deleted, so sessions released late in the
    // process's shutdown still find their environment. Initialising a local static is thread-safe,
    // so concurrent first calls make one environment.
    static Ort::Env* environment = [] {
        Ort::ThreadingOptions threading;
        threading.SetGlobalIntraOpNumThreads(0);  // one per core
        threading.SetGlobalInterOpNumThreads(1);
        threading.SetGlobalSpinControl(0);
        return new Ort::Env(threading, ORT_LOGGING_LEVEL_ERROR, "mirovan");
    }();
    return *environment;
}

// Each name comes back in a buffer that is freed at the end of its loop pass, hence the copy into
// a string. The order is the runtime's own index order, which run() relies on.
std::vector<std::string> names(const Ort::Session& session, bool inputs) {
    Ort::AllocatorWithDefaultOptions allocator;
    std::vector<std::string> result;
    std::size_t count = inputs ? session.GetInputCount() : session.GetOutputCount();
    for (std::size_t i = 0; i < count; ++i) {
        auto name = inputs ? session.GetInputNameAllocated(i, allocator) : session.GetOutputNameAllocated(i, allocator);
        result.emplace_back(name.get());
    }
    return result;
}

}  // namespace

struct SmartMaskNetwork::Session {
    Ort::Session session{nullptr};
    std::vector<std::string> inputNames;
    std::vector<std::string> outputNames;
};

SmartMaskNetwork::SmartMaskNetwork(std::unique_ptr<Session> session) : m_session(std::move(session)) {}
SmartMaskNetwork::~SmartMaskNetwork() = default;

std::shared_ptr<const SmartMaskNetwork> SmartMaskNetwork::open(const std::filesystem::path& model,
                                                               const std::optional<std::filesystem::path>& optimisedCopy,
                                                               bool alreadyOptimised) {
    try {
        Ort::SessionOptions options;
        // Makes the session use the environment's global pool. It works only with an environment
        // created with threading options, as runtimeEnvironment() does.
        options.DisablePerSessionThreads();
        options.SetGraphOptimizationLevel(alreadyOptimised ? GraphOptimizationLevel::ORT_DISABLE_ALL
                                                           : GraphOptimizationLevel::ORT_ENABLE_ALL);
        if (optimisedCopy)
            options.SetOptimizedModelFilePath(optimisedCopy->c_str());
        auto session = std::make_unique<Session>();
        session->session = Ort::Session(runtimeEnvironment(), model.c_str(), options);
        session->inputNames = names(session->session, true);
        session->outputNames = names(session->session, false);
        // The constructor is private, which std::make_shared could not reach, so the object is
        // made with a plain new.
        return std::shared_ptr<const SmartMaskNetwork>(new SmartMaskNetwork(std::move(session)));
    } catch (const Ort::Exception& error) {
        throw ModelError(error.what());
    }
}

namespace {

// An output tensor over the runtime's buffer, which lives, with the session whose
// allocator made it, as long as the tensor does.
FloatTensor heldOutput(Ort::Value value, std::shared_ptr<const void> session) {
    // The shape information is an object of its own, so it stays usable after the value is moved
    // below.
    auto info = value.GetTensorTypeAndShapeInfo();
    // Members are destroyed in reverse order: the value goes first, while the session whose
    // allocator made its buffer is still there. Swapping the two would break that.
    struct Held {
        std::shared_ptr<const void> session;
        Ort::Value value;
    };
    auto held = std::make_shared<Held>(Held{std::move(session), std::move(value)});
    // Read before the return statement, since the order in which arguments are evaluated is not
    // fixed and `held` is moved there. Moving the shared pointer leaves the Held object, and so
    // this address, in place.
    const float* data = held->value.GetTensorData<float>();
    return FloatTensor(info.GetShape(), std::move(held), data, info.GetElementCount());
}

FloatTensor copiedOutput(const Ort::Value& value) {
    auto info = value.GetTensorTypeAndShapeInfo();
    const float* data = value.GetTensorData<float>();
    return FloatTensor(info.GetShape(), std::vector<float>(data, data + info.GetElementCount()));
}

}  // namespace

NamedTensors SmartMaskNetwork::run(std::span<const NamedInput> inputs, std::stop_token stop, Outputs kind) const {
    if (stop.stop_requested())
        throw CancelledError();
    try {
        auto memory = Ort::MemoryInfo::CreateCpu(OrtArenaAllocator, OrtMemTypeDefault);
        std::vector<const char*> inputNames;
        std::vector<Ort::Value> inputValues;
        for (const NamedInput& input : inputs) {
            // The runtime reads a C string, so the view must be followed by a terminating null, as
            // a string literal is.
            inputNames.push_back(input.name.data());
            std::span<const float> values = input.tensor.values();
            // The runtime only reads its inputs; it takes a mutable pointer all the same.
            inputValues.push_back(Ort::Value::CreateTensor<float>(
                memory, const_cast<float*>(values.data()), values.size(), input.tensor.shape().data(),
                input.tensor.shape().size()));
        }
        std::vector<const char*> outputNames;
        for (const std::string& name : m_session->outputNames)
            outputNames.push_back(name.c_str());

        Ort::RunOptions runOptions;
        // Declared after the run options so that it is unregistered before they are destroyed. If
        // the stop came since the check at the top, the callback runs right here, and the run
        // starts already told to end.
        std::stop_callback terminate(stop, [&runOptions] { runOptions.SetTerminate(); });
        auto outputs = m_session->session.Run(runOptions, inputNames.data(), inputValues.data(), inputValues.size(),
                                              outputNames.data(), outputNames.size());
        NamedTensors result;
        // Outputs arrive in the order they were asked for, so index i also finds the name. Those
        // that are not float tensors are left out, and the result can hold fewer entries than
        // outputNames().
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            if (!outputs[i].IsTensor())
                continue;
            if (outputs[i].GetTensorTypeAndShapeInfo().GetElementType() != ONNX_TENSOR_ELEMENT_DATA_TYPE_FLOAT)
                continue;
            result.emplace(m_session->outputNames[i], kind == Outputs::held
                                                          ? heldOutput(std::move(outputs[i]), m_session)
                                                          : copiedOutput(outputs[i]));
        }
        return result;
    } catch (const Ort::Exception& error) {
        // A terminated run surfaces as an ordinary runtime exception; only the token tells it from
        // a failure. A real failure that coincides with a stop is reported as cancelled too.
        if (stop.stop_requested())
            throw CancelledError();
        throw ModelError(error.what());
    }
}

const std::vector<std::string>& SmartMaskNetwork::inputNames() const { return m_session->inputNames; }
const std::vector<std::string>& SmartMaskNetwork::outputNames() const { return m_session->outputNames; }

}  // namespace mirovan
