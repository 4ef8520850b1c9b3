#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mirovan {

// A language an app on the phone can be shown in: the tag the phone's locale service
// takes (empty for the system language) and its name in that language.
struct AppLanguage {
    std::string tag;
    std::string name;

    // The offered languages, in menu order; the system language is not among them.
    static const std::vector<AppLanguage>& all();
    // The offered language whose tag equals `tag` ignoring ASCII case; the system
    // language for the empty tag; otherwise a language named by the tag itself.
    static AppLanguage lookup(std::string_view tag);

    friend bool operator==(const AppLanguage&, const AppLanguage&) = default;
};

}  // namespace mirovan
