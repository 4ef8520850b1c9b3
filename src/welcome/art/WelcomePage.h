/*
 * Names the guide's pages and gives their order, titles and subtitles. A position becomes a page
 * through welcomePage(), and the page then selects its texts, which are views of string literals
 * and so stay valid for the whole run.
 */
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace mirovan {

// The five pages of the welcome guide, in order; the value is the position.
enum class WelcomePage { hello = 0, present = 1, keys = 2, record = 3, connect = 4 };

// The order must match the enum's values, because welcomePage() uses a position as the index:
// position 2 gives `keys`, whose value is 2.
inline constexpr std::array<WelcomePage, 5> kWelcomePages{WelcomePage::hello, WelcomePage::present, WelcomePage::keys,
                                                           WelcomePage::record, WelcomePage::connect};

inline std::optional<WelcomePage> welcomePage(int position) {
    // The range check comes before the indexing; −1 and 5 both give an empty result.
    if (position < 0 || position >= static_cast<int>(kWelcomePages.size()))
        return std::nullopt;
    return kWelcomePages[position];
}

inline std::string_view welcomeTitle(WelcomePage page) {
    switch (page) {
        case WelcomePage::hello: return "Welcome to Mirovan";
        case WelcomePage::present: return "Present your phone live";
        case WelcomePage::keys: return "Drive it from the keyboard";
        case WelcomePage::record: return "Record once. Edit in minutes.";
        case WelcomePage::connect: return "Make your first video";
    }
    // Reached only by a value that is none of the enumerators; the view is then empty.
    return {};
}

inline std::string_view welcomeSubtitle(WelcomePage page) {
    switch (page) {
        case WelcomePage::hello:
            return "Your phone, beautifully on your computer. Present it live, or record a polished video.";
        case WelcomePage::present:
            return "Go full screen or float it on your desktop. Hold Z to zoom in on anything.";
        case WelcomePage::keys:
            return "Try it right here: hold Z to zoom where your pointer is, \u21E7Z to zoom and stay put, H to hide the "
                   "phone. They work while you present.";
        case WelcomePage::record:
            return "Mirovan zooms in on every tap. Trim, then export 16:9, 9:16 or 1:1 from one take.";
        case WelcomePage::connect:
            return "Pick how you want to start. You can always do the other later.";
    }
    return {};
}

}  // namespace mirovan
