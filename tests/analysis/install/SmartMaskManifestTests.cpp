/*
 * Checks which manifests of model files are accepted, how file and manifest addresses are
 * resolved, and which kind and sentence a failed download ends up with. Everything happens in
 * memory: manifests are built by hand, and the one fetch is made with no server set. Each refusal
 * starts from a fresh copy of the same valid manifest, so it can be put down to the change made to
 * that copy.
 */
#include "analysis/install/SmartMaskManifest.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <system_error>

#include "analysis/install/SmartMaskDownloadFailure.h"
#include "analysis/install/TransferError.h"
#include "platform/core/AtomicFile.h"

namespace mirovan {
namespace {

const std::string kManifestAddress = "https://models.example/edgetam/v1/manifest.json";
const std::vector<std::string> kRequired{"FrameEncoder.onnx"};
// A SHA-256 digest has 256 bits, which is 64 hex digits of 4 bits each.
const std::string kDigest(64, 'a');

// The required file is at index 0, and index 1 holds the one most cases alter. The nested path and
// the size of 0 there are both allowed.
SmartMaskManifest validManifest() {
    return {3, {{"FrameEncoder.onnx", "FrameEncoder.onnx", kDigest, 10}, {"Prompter/model.onnx", "p", kDigest, 0}}};
}

TEST(SmartMaskManifestTest, AcceptsAWellFormedListAndRefusesEachBrokenRule) {
    // The unaltered manifest has to pass first, or the refusals below would prove nothing.
    EXPECT_TRUE(validManifest().isValid(kRequired, kManifestAddress));

    struct Case {
        const char* name;
        // A plain function pointer will do, as none of the lambdas captures anything.
        void (*breakIt)(SmartMaskManifest&);
    };
    // Erasing the first file still leaves one, so that case tests the required name and not an
    // empty list. A second size equal to the limit puts the total 10 bytes over it, because the
    // first file has 10. Two sizes of INT64_MAX would come to -2 in a sum that wraps around, which
    // must not pass for a small total.
    const Case cases[] = {
        {"version 0", [](SmartMaskManifest& m) { m.version = 0; }},
        {"no files", [](SmartMaskManifest& m) { m.files.clear(); }},
        {"leading slash", [](SmartMaskManifest& m) { m.files[1].path = "/Prompter/model.onnx"; }},
        {"trailing slash", [](SmartMaskManifest& m) { m.files[1].path = "Prompter/"; }},
        {"double slash", [](SmartMaskManifest& m) { m.files[1].path = "Prompter//model.onnx"; }},
        {"dot piece", [](SmartMaskManifest& m) { m.files[1].path = "Prompter/./model.onnx"; }},
        {"dot-dot piece", [](SmartMaskManifest& m) { m.files[1].path = "../model.onnx"; }},
        {"backslash", [](SmartMaskManifest& m) { m.files[1].path = "Prompter\\model.onnx"; }},
        {"control character", [](SmartMaskManifest& m) { m.files[1].path = "Prompter/mo\ndel.onnx"; }},
        {"empty path", [](SmartMaskManifest& m) { m.files[1].path = ""; }},
        {"negative size", [](SmartMaskManifest& m) { m.files[1].size = -1; }},
        {"63-digit digest", [](SmartMaskManifest& m) { m.files[1].sha256 = std::string(63, 'a'); }},
        {"65-digit digest", [](SmartMaskManifest& m) { m.files[1].sha256 = std::string(65, 'a'); }},
        {"digest letter past f", [](SmartMaskManifest& m) { m.files[1].sha256 = std::string(63, 'a') + "g"; }},
        {"http address", [](SmartMaskManifest& m) { m.files[1].url = "http://models.example/p"; }},
        {"same path twice", [](SmartMaskManifest& m) { m.files[1].path = "FrameEncoder.onnx"; }},
        {"required file missing", [](SmartMaskManifest& m) { m.files.erase(m.files.begin()); }},
        {"sizes past any model set", [](SmartMaskManifest& m) { m.files[1].size = kSmartMaskMaxInstallBytes; }},
        {"sizes that overflow", [](SmartMaskManifest& m) { m.files[0].size = m.files[1].size = INT64_MAX; }},
    };
    for (const Case& c : cases) {
        SmartMaskManifest manifest = validManifest();
        c.breakIt(manifest);
        EXPECT_FALSE(manifest.isValid(kRequired, kManifestAddress)) << c.name;
    }

    // Digests may be in upper case, and folders may nest more than one deep.
    SmartMaskManifest upper = validManifest();
    upper.files[1].sha256 = std::string(64, 'F');
    upper.files[1].path = "a/b/c";
    EXPECT_TRUE(upper.isValid(kRequired, kManifestAddress));
}

TEST(SmartMaskManifestTest, FileAddressesResolveAgainstTheManifestAndMustBeHttps) {
    // The last piece of the manifest's address, manifest.json, gives way to the relative path.
    EXPECT_EQ(resolveSmartMaskFileURL("files/a.onnx", kManifestAddress),
              "https://models.example/edgetam/v1/files/a.onnx");
    // Two steps up from /edgetam/v1/ reach the root of the host, which is allowed. An absolute
    // https address may name another host as well.
    EXPECT_EQ(resolveSmartMaskFileURL("../../x", kManifestAddress), "https://models.example/x");
    EXPECT_EQ(resolveSmartMaskFileURL("https://cdn.example/a", kManifestAddress), "https://cdn.example/a");
    // Well-formed addresses are still refused when their scheme is http or file.
    EXPECT_EQ(resolveSmartMaskFileURL("http://cdn.example/a", kManifestAddress), "");
    EXPECT_EQ(resolveSmartMaskFileURL("file:///etc/passwd", kManifestAddress), "");

    // The base has no trailing slash, yet its last piece is kept. Plain relative resolution would
    // drop "base" from the result.
    EXPECT_EQ(SmartMaskServer{"https://models.example/base"}.manifestAddress(),
              "https://models.example/base/edgetam/v1/manifest.json");
    EXPECT_EQ(SmartMaskServer{}.manifestAddress(), "");
    EXPECT_EQ(SmartMaskServer{"http://models.example/"}.manifestAddress(), "");
}

TEST(SmartMaskManifestTest, AnUnsetServerSaysTheDownloadIsNotAvailable) {
    try {
        // FAIL catches a normal return. An exception of another type isn't caught here and fails
        // the test too.
        fetchSmartMaskManifest({}, kRequired, {});
        FAIL();
    } catch (const SmartMaskDownloadError& error) {
        EXPECT_EQ(error.failure.sentence(), "The smart mask download isn't available right now. Try again later.");
    }
}

TEST(SmartMaskDownloadFailureTest, StatusesAndErrorsBecomeTheSentenceToShow) {
    using Kind = SmartMaskDownloadFailure::Kind;
    // 403 and 410 are taken to mean that the file isn't there, while 500 and 401 count as a server
    // that can't be reached.
    EXPECT_EQ(SmartMaskDownloadFailure::forHTTPStatus(410).kind, Kind::missingOnServer);
    EXPECT_EQ(SmartMaskDownloadFailure::forHTTPStatus(403).kind, Kind::missingOnServer);
    EXPECT_EQ(SmartMaskDownloadFailure::forHTTPStatus(500).kind, Kind::unreachable);
    EXPECT_EQ(SmartMaskDownloadFailure::forHTTPStatus(401).kind, Kind::unreachable);

    // Taking the error as auto keeps its concrete type in the exception_ptr, which the mapping
    // depends on.
    const auto from = [](auto error) { return SmartMaskDownloadFailure::from(std::make_exception_ptr(error)); };
    using Code = TransferError::Code;
    EXPECT_EQ(from(TransferError(Code::notConnected, "")).kind, Kind::offline);
    EXPECT_EQ(from(TransferError(Code::certificateUntrusted, "")).kind, Kind::unreachable);
    // More bytes than were declared can't be the file the manifest describes, so this counts as
    // damage and not as a transfer problem.
    EXPECT_EQ(from(TransferError(Code::tooLarge, "")).kind, Kind::damaged);
    EXPECT_EQ(from(TransferError(Code::insecureAddress, "")).kind, Kind::failed);
    // The error tells that the disk is full but not how much is needed, so the amount stays 0 and
    // the sentence names none.
    const SmartMaskDownloadFailure full = from(std::system_error(ENOSPC, std::generic_category()));
    EXPECT_EQ(full, (SmartMaskDownloadFailure{Kind::noRoom, 0}));
    EXPECT_EQ(full.sentence(), "Not enough free space on this computer. Free up some space and try again.");
    // The same errno in another exception type gives the same kind, whereas EACCES below falls to
    // the general one.
    EXPECT_EQ(from(FileWriteError("full", ENOSPC)).kind, Kind::noRoom);
    EXPECT_EQ(from(std::system_error(EACCES, std::generic_category())).kind, Kind::failed);
    EXPECT_EQ(from(std::runtime_error("?")).sentence(), "The download stopped. Try again.");
    // Sizes are shown in decimal units: 1,230,000,000 / 10^9 = 1.23. Binary units would give about
    // 1.15.
    EXPECT_EQ((SmartMaskDownloadFailure{Kind::noRoom, 1'230'000'000}).sentence(),
              "Not enough free space. Installing needs 1.23 GB free. Free up some space and try again.");
}

}  // namespace
}  // namespace mirovan
