#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/types.h>

#include "analysis/install/SmartMaskManifest.h"

namespace mirovan {

// An HTTPS server on 127.0.0.1 whose certificate is signed by an authority made for the
// test alone; its files are what the test writes below `root()`.
class TestModelServer {
public:
    TestModelServer();
    ~TestModelServer();

    std::filesystem::path root() const { return m_folder / "root"; }
    SmartMaskServer server() const;  // the base address and the test's authority
    // Writes a file below root() and gives its manifest entry, its url relative to the
    // manifest and led by `urlPrefix` ("gone/", "oversized/", "stall-once/", "http-redirect/").
    SmartMaskManifestFile addFile(const std::string& path, const std::string& contents, const std::string& urlPrefix = {});
    // Writes "edgetam/v1/manifest.json".
    void publish(std::int64_t version, const std::vector<SmartMaskManifestFile>& files);
    // The paths asked for so far, in order.
    std::vector<std::string> requests() const;

private:
    std::filesystem::path m_folder;
    pid_t m_pid = -1;
    int m_port = 0;
};

std::string sha256Hex(const std::string& bytes);

}  // namespace mirovan
