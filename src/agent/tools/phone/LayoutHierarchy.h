#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "agent/tools/phone/UIElement.h"

namespace mirovan {

// The phone's window hierarchy as uiautomator writes it. The dump runs on a worker, so
// these are plain functions.

// The most a layout dump may print; a longer output is no layout.
inline constexpr size_t kLargestLayoutDump = 8 * 1024 * 1024;

// The XML document in a dump's output, from "<?xml" to the end of "</hierarchy>", without
// what the shell printed around it; nothing when either marker is missing or the output
// is over the size limit.
std::optional<std::string_view> layoutDocument(std::string_view output);

// The readable elements of a uiautomator document in document order: nodes with usable
// bounds that show a text or a description, or take taps or scroll. A document with a
// DOCTYPE or entity declarations is refused at that point; malformed XML keeps the
// elements before the fault.
std::vector<UIElement> parseHierarchy(std::string_view document);

}  // namespace mirovan
