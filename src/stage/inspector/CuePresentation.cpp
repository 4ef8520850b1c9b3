/*
 * Turns a cue's action into what the inspector shows of it: a title, a symbol name and a one-line
 * summary, plus the ready-made actions of the Add Cue menu. The functions that take an action
 * visit its variant with one lambda for each kind, so a kind added to the variant has to be given
 * its words here before the code compiles. The summary of a switch or a key is built from the same
 * labels that label() returns. Titles, symbols and labels are views of string literals, so they
 * stay valid after the action is gone.
 */
#include "stage/inspector/CuePresentation.h"

#include <cctype>

#include "platform/core/Overloaded.h"

namespace mirovan {
namespace {

// Works on its own copy, byte by byte. The cast to unsigned char is needed because std::tolower is
// undefined for negative values, which a plain char can hold.
std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::string_view cueTitle(const CueAction& action) {
    return std::visit(Overloaded{
                          [](const CueAction::Notification&) { return std::string_view("Notification"); },
                          [](const CueAction::OpenLink&) { return std::string_view("Open Link"); },
                          [](const CueAction::DarkMode&) { return std::string_view("Dark Mode"); },
                          [](const CueAction::TypeText&) { return std::string_view("Type Text"); },
                          [](const CueAction::AirplaneMode&) { return std::string_view("Airplane Mode"); },
                          [](const CueAction::OpenApp&) { return std::string_view("Open App"); },
                          [](const CueAction::PressKey&) { return std::string_view("System Button"); },
                      },
                      action.value);
}

std::string_view cueSymbol(const CueAction& action) {
    return std::visit(Overloaded{
                          [](const CueAction::Notification&) { return std::string_view("bell.badge"); },
                          [](const CueAction::OpenLink&) { return std::string_view("link"); },
                          [](const CueAction::DarkMode&) { return std::string_view("circle.lefthalf.filled"); },
                          [](const CueAction::TypeText&) { return std::string_view("keyboard"); },
                          [](const CueAction::AirplaneMode&) { return std::string_view("airplane"); },
                          [](const CueAction::OpenApp&) { return std::string_view("app.badge"); },
                          [](const CueAction::PressKey&) { return std::string_view("circle.circle"); },
                      },
                      action.value);
}

std::string_view label(CueSwitch value) {
    switch (value) {
    case CueSwitch::on: return "On";
    case CueSwitch::off: return "Off";
    case CueSwitch::toggle: return "Toggle";
    }
    // The switch has no default, so a compiler can warn about an enumerator without a label. A
    // value outside the enum ends here with an empty view.
    return {};
}

std::string_view label(SystemKey key) {
    switch (key) {
    case SystemKey::back: return "Back";
    case SystemKey::home: return "Home";
    case SystemKey::recents: return "Recents";
    }
    return {};
}

// Every lambda has to return std::string, since std::visit needs one result type. An empty
// notification title or app package is replaced by fixed words so the row isn't blank, while an
// empty link stays empty and an empty text shows as a bare pair of quotes. DarkMode with
// CueSwitch::toggle gives "Dark mode toggle".
std::string cueSummary(const CueAction& action) {
    return std::visit(
        Overloaded{
            [](const CueAction::Notification& n) { return n.title.empty() ? std::string("Notification") : n.title; },
            [](const CueAction::OpenLink& l) { return l.url; },
            [](const CueAction::DarkMode& d) { return "Dark mode " + lowered(label(d.state)); },
            [](const CueAction::TypeText& t) { return "\u201C" + t.text + "\u201D"; },
            [](const CueAction::AirplaneMode& a) { return "Airplane mode " + lowered(label(a.state)); },
            [](const CueAction::OpenApp& a) { return a.package.empty() ? std::string("Choose an app") : a.package; },
            [](const CueAction::PressKey& k) { return std::string(label(k.key)); },
        },
        action.value);
}

// Built on the first call and kept until the program ends, so callers may hold the reference.
const std::vector<CueAction>& cueTemplates() {
    static const std::vector<CueAction> templates{
        {CueAction::TypeText{"hello@example.com"}},
        {CueAction::OpenApp{""}},
        {CueAction::OpenLink{"https://"}},
        {CueAction::PressKey{SystemKey::back}},
        {CueAction::AirplaneMode{CueSwitch::toggle}},
        {CueAction::DarkMode{CueSwitch::toggle}},
        {CueAction::Notification{"New message", "Tap to open"}},
    };
    return templates;
}

// The search covers the view's whole length, so a NUL in the middle is found too. Empty text
// passes.
bool isCueText(std::string_view text) { return text.find('\0') == std::string_view::npos; }

}  // namespace mirovan
