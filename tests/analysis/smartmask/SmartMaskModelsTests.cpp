/*
 * Checks how the networks are compiled, loaded, shared and run, using contract models installed in
 * a temporary folder. SmartMaskModelFolder turns the installed .onnx files into optimised copies
 * under Compiled and keeps the loaded networks in one slot, which load() hands out until
 * clearLoaded() or replaceFiles() empties it. The folder tests tell reuse from new work by two
 * signs: the write dates of the copies, and whether load() returns the same pointer. The constants
 * test gives JSON text straight to the decoder, and the network tests open single model files
 * without a folder object.
 */
#include "analysis/smartmask/SmartMaskModels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <future>
#include <thread>

#include "analysis/smartmask/AnalysisError.h"
#include "analysis/smartmask/ContractModels.h"
#include "platform/TemporaryFolder.h"
#include "platform/core/Task.h"

namespace mirovan {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;

// Throws when the file is missing, so asking for a compiled copy that was never written ends the
// test instead of giving an empty date.
fs::file_time_type dateOf(const fs::path& path) { return fs::last_write_time(path); }

// Write times of the compiled copies by network name: "Prompter" holds the date of
// Compiled/Prompter.onnx. Build it only after a load has written the copies. Equal dates in two
// snapshots mean that no copy was written in between.
struct CompiledDates {
    std::map<std::string, fs::file_time_type> dates;
    explicit CompiledDates(const fs::path& folder) {
        for (std::string_view name : SmartMaskModels::names())
            dates[std::string(name)] = dateOf(folder / "Compiled" / (std::string(name) + ".onnx"));
    }
};

TEST(SmartMaskModelFolder, FirstLoadCompilesEveryNetworkOnceAndLaterLoadsReuseTheCopies) {
    TemporaryFolder temp;
    testing::installContractModels(temp.path());
    SmartMaskModelFolder folder(temp.path());

    auto models = folder.load();
    ASSERT_TRUE(models->encoder && models->prompter && models->propagator && models->memoryEncoder);
    EXPECT_EQ(models->timeEncoding.size(), 7u);
    EXPECT_EQ(folder.load(), models) << "a second load returns the loaded networks";
    CompiledDates first(temp.path());
    EXPECT_EQ(std::distance(fs::directory_iterator(temp / "Compiled"), fs::directory_iterator()), 4)
        << "no partial copies are left behind";

    // Another run of the program: the optimised copies are used as they are.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // A new folder object starts with an empty slot, so it has to go to the disk. The pause above
    // gives a rewritten copy a clearly later date.
    SmartMaskModelFolder nextRun(temp.path());
    // The first set is still held through models, so a second set cannot take over its address and
    // the pointers must differ.
    EXPECT_NE(nextRun.load(), models);
    EXPECT_EQ(CompiledDates(temp.path()).dates, first.dates);
}

TEST(SmartMaskModelFolder, OnlyANewerModelIsCompiledAgainAfterClearLoaded) {
    TemporaryFolder temp;
    testing::installContractModels(temp.path());
    SmartMaskModelFolder folder(temp.path());
    auto before = folder.load();
    CompiledDates first(temp.path());

    // The date is set from the compiled copy, not from the present, so the model is 5 seconds
    // newer however fast the test runs.
    fs::last_write_time(temp / "Prompter.onnx", dateOf(temp / "Compiled/Prompter.onnx") + std::chrono::seconds(5));
    // Equal dates count as up to date.
    fs::last_write_time(temp / "Propagator.onnx", dateOf(temp / "Compiled/Propagator.onnx"));
    EXPECT_EQ(folder.load(), before) << "files changing on disk do not empty the slot";
    // Dates matter only when networks are loaded, so the slot must be emptied before the newer
    // Prompter can be noticed.
    folder.clearLoaded();
    EXPECT_EQ(folder.loaded(), nullptr);
    auto after = folder.load();
    EXPECT_NE(after, before);

    CompiledDates second(temp.path());
    // Looking at each network separately shows that a single newer model does not cause the others
    // to be compiled again, and that an equal date is no reason either.
    for (std::string_view name : SmartMaskModels::names()) {
        if (name == "Prompter")
            EXPECT_NE(second.dates[std::string(name)], first.dates[std::string(name)]);
        else
            EXPECT_EQ(second.dates[std::string(name)], first.dates[std::string(name)]) << name;
    }
}

TEST(SmartMaskModelFolder, ADamagedOptimisedCopyIsMadeAgainFromItsModel) {
    TemporaryFolder temp;
    testing::installContractModels(temp.path());
    // This object exists only to write the compiled copies. Its slot goes with it, so the load
    // below depends on what is on disk.
    SmartMaskModelFolder(temp.path()).load();
    testing::writeFile(temp / "Compiled/FrameEncoder.onnx", "not a graph");
    // Dated an hour after its model, the damaged copy counts as up to date, so only the failure to
    // open it can lead to a new one.
    fs::last_write_time(temp / "Compiled/FrameEncoder.onnx", dateOf(temp / "FrameEncoder.onnx") + std::chrono::hours(1));

    SmartMaskModelFolder folder(temp.path());
    EXPECT_NE(folder.load(), nullptr);
    EXPECT_NE(testing::readFile(temp / "Compiled/FrameEncoder.onnx"), "not a graph");
}

// One way to spoil a complete installation, applied before the first load. The default of
// removeConstants lets the cases that only swap files leave it out.
struct BrokenFolder {
    const char* what;
    // Each pair is the name of an installed file, then the contract file copied over it.
    std::vector<std::pair<std::string, std::string>> replacements;
    bool removeConstants = false;
};

TEST(SmartMaskModelFolder, ALoadThatFailsKeepsNothingAndNamesItsCause) {
    const BrokenFolder cases[] = {
        {"a corrupt network", {{"Propagator.onnx", "corrupt.onnx"}}},
        {"constants without the time encoding", {{"constants.json", "constants-without-encoding.json"}}},
        {"no constants", {}, true},
    };
    // Each case gets its own folder, so copies compiled for one cannot hide the fault of the next.
    for (const BrokenFolder& broken : cases) {
        SCOPED_TRACE(broken.what);
        TemporaryFolder temp;
        testing::installContractModels(temp.path());
        for (const auto& [installed, variant] : broken.replacements)
            fs::copy_file(testing::contractModel(variant), temp / installed, fs::copy_options::overwrite_existing);
        if (broken.removeConstants)
            fs::remove(temp / "constants.json");
        SmartMaskModelFolder folder(temp.path());
        EXPECT_TRUE(folder.isInstalled()) << "only the network files make an installation";
        EXPECT_ANY_THROW(folder.load());
        EXPECT_EQ(folder.loaded(), nullptr);
        // A corrupt model with a corrupt compiled copy reports the model's error too.
        EXPECT_ANY_THROW(folder.load()) << "a failed load is not remembered as a success";
    }
}

TEST(SmartMaskModelFolder, CallersAskingDuringALoadShareIt) {
    TemporaryFolder temp;
    testing::installContractModels(temp.path());
    SmartMaskModelFolder folder(temp.path());
    // Declared after folder and therefore destroyed before it. A future from std::async waits for
    // its task on destruction, so no task outlives the folder it refers to.
    std::vector<std::future<std::shared_ptr<const SmartMaskModels>>> loads;
    // std::launch::async gives each call its own thread. A deferred call would run only inside
    // get(), one after the other, and the loads would never overlap.
    for (int i = 0; i < 4; ++i)
        loads.push_back(std::async(std::launch::async, [&folder] { return folder.load(); }));
    auto first = loads[0].get();
    for (std::size_t i = 1; i < loads.size(); ++i)
        EXPECT_EQ(loads[i].get(), first) << "each network is loaded once, not once per caller";
}

TEST(SmartMaskModelFolder, ReplacedFilesAreReadByTheNextLoad) {
    TemporaryFolder temp;
    testing::installContractModels(temp.path());
    SmartMaskModelFolder folder(temp.path());
    auto before = folder.load();
    // The swap runs inside replaceFiles, which leaves the slot empty. The new Prompter is dated
    // ahead of the present so that the copy compiled from the old one counts as out of date.
    folder.replaceFiles([&] {
        fs::copy_file(testing::contractModel("Prompter-short-mask.onnx"), temp / "Prompter.onnx",
                      fs::copy_options::overwrite_existing);
        fs::last_write_time(temp / "Prompter.onnx", fs::file_time_type::clock::now() + std::chrono::seconds(5));
    });
    EXPECT_EQ(folder.loaded(), nullptr);
    auto after = folder.load();
    EXPECT_NE(after->prompter, before->prompter);
}

// The answer follows the disk at each call: the same object says no, yes, no and yes again as
// files come and go.
TEST(SmartMaskModelFolder, InstalledMeansEveryNetworkFileExistsAndRemovingCopiesIsQuiet) {
    TemporaryFolder temp;
    SmartMaskModelFolder folder(temp.path());
    EXPECT_FALSE(folder.isInstalled());
    folder.removeCompiled();  // nothing there: nothing reported
    testing::installContractModels(temp.path());
    EXPECT_TRUE(folder.isInstalled());
    fs::remove(temp / "MemoryEncoder.onnx");
    EXPECT_FALSE(folder.isInstalled());
    fs::create_directory(temp / "MemoryEncoder.onnx");
    EXPECT_TRUE(folder.isInstalled()) << "existence alone counts";
    EXPECT_EQ(SmartMaskModels::requiredFiles()[0], "FrameEncoder.onnx");
}

TEST(SmartMaskConstants, TheTimeEncodingMustHoldSevenRowsOfSixtyFourNumbers) {
    // Builds a JSON array of count rows whose numbers all carry their row index: rows(2, 3) gives
    // [[0.5,0.5,0.5],[1.5,1.5,1.5]]. A row that ends up in the wrong place therefore shows in its
    // values.
    auto rows = [](int count, int width) {
        std::string text = "[";
        for (int r = 0; r < count; ++r) {
            text += r ? ",[" : "[";
            for (int c = 0; c < width; ++c)
                text += (c ? "," : "") + std::to_string(r) + ".5";
            text += "]";
        }
        return text + "]";
    };
    // The extra key "other" must be passed over without an error.
    auto decoded = decodeSmartMaskConstants(R"({"other": 1, "memoryTimeEncoding": )" + rows(7, 64) + "}");
    ASSERT_EQ(decoded.size(), 7u);
    // The last row holds 6.5, which a float stores exactly, so plain equality will do.
    EXPECT_EQ(decoded[6][63], 6.5f);
    // In order: a row too few, rows a number too short, numbers where rows belong, a string where
    // a number belongs, a root that is no object, and a missing key.
    for (const std::string& text : {std::string(R"({"memoryTimeEncoding": )") + rows(6, 64) + "}",
                                    std::string(R"({"memoryTimeEncoding": )") + rows(7, 63) + "}",
                                    std::string(R"({"memoryTimeEncoding": [1, 2]})"),
                                    std::string(R"({"memoryTimeEncoding": [["a"]]})"), std::string("[]"),
                                    std::string("{}")})
        EXPECT_THROW(decodeSmartMaskConstants(text), std::runtime_error) << text;
}

TEST(SmartMaskNetwork, AStopEndsARunningNetworkPromptly) {
    auto network = SmartMaskNetwork::open(testing::contractModel("FrameEncoder-slow.onnx"), std::nullopt);
    FloatTensor image({1, 3, 1024, 1024}, std::vector<float>(3 * 1024 * 1024, 0.25f));
    std::stop_source stop;
    auto started = std::chrono::steady_clock::now();
    // run() blocks the test's thread, so the stop has to come from another one. The delay lets the
    // network get under way first.
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        stop.request_stop();
    });
    NamedInput input{"image", image};
    EXPECT_THROW(network->run({&input, 1}, stop.get_token()), CancelledError);
    // Destroying a thread that was not joined ends the program, which is why the checks before
    // this are EXPECT and not ASSERT.
    stopper.join();
    // The full run takes tens of seconds; stopped, it ends at the runtime's next check. The
    // bound leaves room for a busy machine.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    // A stop request cannot be taken back, so the same source now hands out a token that is
    // already stopped.
    EXPECT_THROW(network->run({&input, 1}, stop.get_token()), CancelledError) << "a stop before the run";
}

TEST(SmartMaskNetwork, TheContractEncoderGivesTheFourFeatureMapsWithTheirShapes) {
    auto network = SmartMaskNetwork::open(testing::contractModel("FrameEncoder.onnx"), std::nullopt);
    FloatTensor image({1, 3, 1024, 1024}, std::vector<float>(3 * 1024 * 1024, 1.0f));
    NamedInput input{"image", image};
    NamedTensors outputs = network->run({&input, 1});
    EXPECT_EQ(outputs.at("vision_feat").shape(), (std::vector<std::int64_t>{1, 256, 64, 64}));
    EXPECT_EQ(outputs.at("vision_pos").shape(), (std::vector<std::int64_t>{1, 256, 64, 64}));
    EXPECT_EQ(outputs.at("feat_s0").shape(), (std::vector<std::int64_t>{1, 32, 256, 256}));
    EXPECT_EQ(outputs.at("feat_s1").shape(), (std::vector<std::int64_t>{1, 64, 128, 128}));
    EXPECT_FLOAT_EQ(outputs.at("vision_feat").values()[0], 1.0f);

    // The values match this shape, so the tensor itself is valid and it is the network that turns
    // down the size.
    FloatTensor wrong({1, 3, 512, 512}, std::vector<float>(3 * 512 * 512, 1.0f));
    NamedInput wrongInput{"image", wrong};
    EXPECT_THROW(network->run({&wrongInput, 1}), ModelError);
}

// The runtime's own output buffers, kept instead of copied, hold the same values as the
// copies, are not overwritten by later runs, and outlive the network.
TEST(SmartMaskNetwork, HeldOutputsEqualCopiedOnesAndOutliveLaterRunsAndTheNetwork) {
    auto network = SmartMaskNetwork::open(testing::contractModel("FrameEncoder.onnx"), std::nullopt);
    // Steps of 1/256 from 0 to just under 4, plus the shift. 7919 is odd, so each 1024 values in a
    // row hold each step once; value 1 is 7919 % 1024 = 751, or about 2.93. Such uneven values
    // show up moved or overwritten data.
    auto picture = [](float shift) {
        std::vector<float> values(3 * 1024 * 1024);
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = shift + float((i * 7919) % 1024) / 256.0f;
        return FloatTensor({1, 3, 1024, 1024}, std::move(values));
    };
    const FloatTensor first = picture(0.0f), second = picture(1.5f);
    NamedInput firstInput{"image", first}, secondInput{"image", second};
    NamedTensors held = network->run({&firstInput, 1});
    NamedTensors copied = network->run({&firstInput, 1}, {}, SmartMaskNetwork::Outputs::copied);
    NamedTensors later = network->run({&secondInput, 1});
    // The network goes before any output is read, so the comparisons below work on buffers that
    // have outlived it.
    network.reset();
    ASSERT_EQ(held.size(), 4u);
    ASSERT_EQ(copied.size(), 4u);
    for (const auto& [name, tensor] : held) {
        const FloatTensor& copy = copied.at(name);
        EXPECT_EQ(tensor.shape(), copy.shape()) << name;
        // std::equal reads as many values from the copy as the held tensor has, so the sizes must
        // agree before it runs.
        ASSERT_EQ(tensor.size(), copy.size()) << name;
        EXPECT_TRUE(std::equal(tensor.values().begin(), tensor.values().end(), copy.values().begin())) << name;
    }
    const auto vision = held.at("vision_feat").values(), laterVision = later.at("vision_feat").values();
    // Without a real difference between the two pictures' outputs, an overwritten buffer would go
    // unnoticed above.
    EXPECT_FALSE(std::equal(vision.begin(), vision.end(), laterVision.begin())) << "a later run's own values";
}

}  // namespace
}  // namespace mirovan
