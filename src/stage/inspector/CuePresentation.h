#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/phone/Cue.h"

namespace mirovan {

// How a cue's kind is shown: its title and symbol, and the one-line summary of an action.
std::string_view cueTitle(const CueAction& action);
std::string_view cueSymbol(const CueAction& action);
std::string cueSummary(const CueAction& action);
std::string_view label(CueSwitch value);
std::string_view label(SystemKey key);
// The actions the Add Cue menu offers, in its order.
const std::vector<CueAction>& cueTemplates();
// Text a cue may hold: a NUL cannot pass through a shell line.
bool isCueText(std::string_view text);

}  // namespace mirovan
