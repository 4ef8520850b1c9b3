#pragma once

#include <string>
#include <vector>

#include "analysis/install/SmartMaskSetup.h"

namespace mirovan {

// What the smart-mask download card shows for the installer's state: its title, detail
// (in orange for a failure), progress and buttons, left to right.
struct SmartMaskCardState {
    enum class Progress { none, bar, busy };
    enum class Button { cancel, tryAgain, dismiss, downloadAgain, download, update, ready };

    std::string title;
    std::string detail;
    bool isWarning = false;
    Progress progress = Progress::none;
    double fraction = 0;          // of a bar
    std::string progressText;     // "12.3 of 52.1 MB"
    std::vector<Button> buttons;

    static SmartMaskCardState of(const SmartMaskSetup& setup, bool hasReady, bool hasRetry);
    friend bool operator==(const SmartMaskCardState&, const SmartMaskCardState&) = default;
};

}  // namespace mirovan
