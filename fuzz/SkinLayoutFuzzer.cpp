// Emulator skin "layout" files: parsed, written back in the same grammar and parsed
// again to the same tree; a skin made from one has finite, positive sizes.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "DocumentRoundTrip.h"
#include "model/look/DeviceSkin.h"
#include "model/look/SkinLayoutNode.h"

using namespace mirovan;

namespace {

// Writes a node's values before its children, whatever their order in the input; the two are kept
// in separate containers. The root gets no braces of its own, only its descendants do.
void write(const SkinLayoutNode& node, std::string& out) {
    for (const auto& [key, value] : node.values)
        out += key + " " + value + "\n";
    for (const auto& [key, child] : node.children) {
        out += key + " {\n";
        write(child, out);
        out += "}\n";
    }
}

// A skin folder holding the pictures the seeds name.
const std::filesystem::path& skinFolder() {
    // Built on the first call and kept for the whole process, so inputs share one folder.
    static const std::filesystem::path folder = [] {
        // mkdtemp replaces the X's in place, so the string must be writable and holds the real
        // folder name afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "mirovan-skin-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        for (const char* name : {"back.png", "mask.png"})
            std::ofstream(std::filesystem::path(pattern) / name) << "picture";
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// The finite test also turns away NaN and infinity; zero fails the second test.
bool isSize(double value) { return std::isfinite(value) && value > 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto root = SkinLayoutNode::parse(fuzz::textOf(data, size));
    if (!root)
        return 0;
    std::string written;
    write(*root, written);
    const auto reread = SkinLayoutNode::parse(written);
    // An empty result is tested first, since it must not be dereferenced.
    if (!reread || *reread != *root)
        fuzz::unstable("a written layout parses differently", written);

    // No skin is an acceptable answer. The screen's origin need only be finite, so it may be
    // negative, and a corner radius may be 0 where a size may not.
    if (const auto skin = DeviceSkin::fromLayout("fuzzed", skinFolder(), *root)) {
        const Rect& screen = skin->screenRect;
        if (!isSize(skin->canvasSize.width) || !isSize(skin->canvasSize.height) || !isSize(screen.width()) ||
            !isSize(screen.height()) || !std::isfinite(screen.minX()) || !std::isfinite(screen.minY()) ||
            (skin->cornerRadius && !(std::isfinite(*skin->cornerRadius) && *skin->cornerRadius >= 0)))
            fuzz::unstable("a skin was made with a size that is not finite and positive", written);
    }
    return 0;
}
