/*
 * Builds a throwaway phone on disk and says how to run a command line against it. The constructor
 * makes a temporary folder with one mksh script under bin, links it under each tool's name and
 * seeds the state files. executable(), arguments() and environment() then give the three parts a
 * runner needs for a command line to reach those links. The C++ side and the script share nothing
 * but files: the script reads and writes below state, and looks below fails for markers that make
 * it exit early. A test therefore prepares files before a command and reads them back after it,
 * while the object is alive.
 */
#include "fakes/FakePhoneShell.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace mirovan::testing {

namespace {

// One script for every tool, dispatched on the name it was called by. State lives in
// files below $STATE; a tool that fails writes to standard error and exits non-zero.
constexpr const char* toolScript = R"SCRIPT(#!/usr/bin/mksh

s=$STATE
mkdir -p "$s/apps"
tool=${0##*/}
fail() { echo "$tool: $*" >&2; exit 1; }
[ -f "$FAILS/$tool $1" ] && fail "failing on request"
case $tool in
settings)
    case $1 in
    get) [ -f "$s/settings/$2/$3" ] && { cat "$s/settings/$2/$3"; echo; } || echo null ;;
    put) mkdir -p "$s/settings/$2"; print -nr -- "$4" >"$s/settings/$2/$3" ;;
    delete) rm -f "$s/settings/$2/$3" ;;
    *) fail "bad verb $1" ;;
    esac ;;
getprop) [ -f "$s/props/$1" ] && cat "$s/props/$1"; echo ;;
setprop) mkdir -p "$s/props"; print -nr -- "$2" >"$s/props/$1" ;;
service) ;;
am) [ "$1" = force-stop ] && print -nr -- "$2" >"$s/apps/stopped" ;;
monkey) print -nr -- "$2" >"$s/apps/launched" ;;
pm)
    case $1 in
    list) [ -f "$s/apps/installed" ] && while read -r p; do echo "package:$p"; done <"$s/apps/installed" ;;
    clear) print -nr -- "$2" >"$s/apps/cleared" ;;
    revoke) echo "$2 $3" >>"$s/apps/revoked" ;;
    esac ;;
svc)
    case $1 in data) key=mobile_data ;; wifi) key=wifi_on ;; *) fail "bad radio $1" ;; esac
    case $2 in enable) v=1 ;; disable) v=0 ;; *) fail "bad verb $2" ;; esac
    print -nr -- $v >"$s/settings/global/$key" ;;
dumpsys)
    case $1 in
    activity) cat "$s/apps/activities" 2>/dev/null; exit 0 ;;
    package) cat "$s/apps/dump.$2" 2>/dev/null; exit 0 ;;
    battery) ;;
    *) exit 0 ;;
    esac
    case $2 in
    "") echo "Current Battery Service state:"; cat "$s/battery" 2>/dev/null ;;
    reset) rm -f "$s/battery" ;;
    unplug) echo "unplugged" >>"$s/battery" ;;
    set) echo "$3: $4" >>"$s/battery" ;;
    esac ;;
cmd)
    case "$1 $2" in
    "locale get-app-locales")
        v=; [ -f "$s/locales/$3" ] && v=$(cat "$s/locales/$3")
        echo "Locales for $3 for user 0 are [$v]" ;;
    "locale set-app-locales")
        mkdir -p "$s/locales"
        if [ -z "$5" ]; then rm -f "$s/locales/$3"; else print -nr -- "$5" >"$s/locales/$3"; fi ;;
    "overlay list")
        n=$(cat "$s/navbar")
        for o in gestural threebutton; do
            p=com.android.internal.systemui.navbar.$o
            [ "$p" = "$n" ] && echo "[x] $p" || echo "[ ] $p"
        done ;;
    "overlay enable-exclusive") print -nr -- "$4" >"$s/navbar" ;;
    "notification set_dnd")
        case $3 in off) v=0 ;; priority) v=1 ;; none) v=2 ;; alarms) v=3 ;; *) v=$3 ;; esac
        print -nr -- $v >"$s/settings/global/zen_mode" ;;
    "media_session volume")
        case $5 in
        --get) echo "volume is $(cat "$s/volume") in range [0..7]" ;;
        --set) print -nr -- "$6" >"$s/volume" ;;
        esac ;;
    "power set-mode") print -nr -- "$3" >"$s/settings/global/low_power" ;;
    "uimode night")
        if [ -z "$3" ]; then echo "Night mode: $(cat "$s/night" 2>/dev/null || echo no)"
        else print -nr -- "$3" >"$s/night"; fi ;;
    "connectivity airplane-mode")
        case $3 in
        "") [ "$(cat "$s/airplane" 2>/dev/null)" = 1 ] && echo enabled || echo disabled ;;
        enable) print -n 1 >"$s/airplane" ;;
        disable) print -n 0 >"$s/airplane" ;;
        esac ;;
    *) fail "unknown command $1 $2" ;;
    esac ;;
wm)
    case $1 in
    size)
        echo "Physical size: $(cat "$s/wm/physicalSize")"
        [ -f "$s/wm/size" ] && echo "Override size: $(cat "$s/wm/size")"
        [ "$2" = reset ] && rm -f "$s/wm/size"
        [ -n "$2" ] && [ "$2" != reset ] && print -nr -- "$2" >"$s/wm/size" ;;
    density)
        echo "Physical density: $(cat "$s/wm/physicalDensity")"
        [ -f "$s/wm/density" ] && echo "Override density: $(cat "$s/wm/density")"
        [ "$2" = reset ] && rm -f "$s/wm/density"
        [ -n "$2" ] && [ "$2" != reset ] && print -nr -- "$2" >"$s/wm/density" ;;
    esac ;;
*) fail "not found" ;;
esac
exit 0
)SCRIPT";

// Each name becomes a link to the script and needs a matching case label there, or the call ends
// in "not found". A label without a link here is not reached, since PATH then goes on to /usr/bin
// and /bin.
const char* toolNames[] = {"settings", "getprop", "setprop", "service", "am",  "monkey",
                           "pm",       "svc",     "dumpsys", "cmd",     "wm"};

// Creates the parent folders first, because ofstream does not. An existing file is truncated, so a
// write replaces the old value. The temporary stream closes at the end of its statement, so the
// text is on disk before a command can look for it. No newline is added; the script's getters
// print their own.
void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

FakePhoneShell::FakePhoneShell() {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a modifiable
    // string and holds the real folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "fake-phone-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make the fake phone's folder");
    m_root = pattern;
    const auto tool = m_root / "bin" / "tool";
    writeFile(tool, toolScript);
    // A file made by ofstream has no execute permission, and the links are run as programs.
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    for (const char* name : toolNames)
        std::filesystem::create_symlink("tool", m_root / "bin" / name);
    // A phone as it comes: the values the demo changes, in the forms Android prints them.
    for (const auto& [path, value] : std::map<std::string, std::string>{
             {"settings/system/font_scale", "1.0"},
             {"settings/system/accelerometer_rotation", "1"},
             {"settings/system/user_rotation", "0"},
             {"settings/global/heads_up_notifications_enabled", "1"},
             {"settings/global/zen_mode", "0"},
             {"settings/global/low_power", "0"},
             {"settings/global/mobile_data", "1"},
             {"settings/global/wifi_on", "1"},
             {"settings/global/window_animation_scale", "1.0"},
             {"navbar", "com.android.internal.systemui.navbar.gestural"},
             {"volume", "5"},
             {"wm/physicalSize", "1080x2400"},
             {"wm/physicalDensity", "420"},
         })
        setState(path, value);
}

// The error_code overload keeps a failed removal from throwing out of the destructor. State and
// failure markers go with the folder.
FakePhoneShell::~FakePhoneShell() {
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

// Reads the files anew on each call, so the result is a snapshot. The constructor's seeds
// guarantee that the state folder exists, without which the iterator would throw. Values are raw:
// "pm revoke a.b P" leaves "a.b P" with a newline in apps/revoked, while values written with print
// -n have none.
std::map<std::string, std::string> FakePhoneShell::state() const {
    std::map<std::string, std::string> values;
    const auto stateRoot = m_root / "state";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(stateRoot)) {
        // The iterator also yields the folders in between, such as settings/global, which hold no
        // value themselves.
        if (!entry.is_regular_file())
            continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream text;
        // Inserting an empty file sets the fail bit on text, but str() still gives an empty
        // string, so the key stays in the map.
        text << file.rdbuf();
        values[entry.path().lexically_relative(stateRoot).string()] = text.str();
    }
    return values;
}

// The path must be relative: with an absolute one, operator/ would drop the root and write outside
// the fake phone.
void FakePhoneShell::setState(const std::string& path, const std::string& value) {
    writeFile(m_root / "state" / path, value);
}

// An absent file is no error. Once a settings file is gone, "settings get" prints null for that
// key.
void FakePhoneShell::removeState(const std::string& path) {
    std::filesystem::remove(m_root / "state" / path);
}

// The marker's file name is the tool, a space and the argument, just as the script tests it before
// doing any work. After failCommand("wm", "size"), "wm size" exits with 1 and changes no state,
// while "wm density" still works. The marker lasts as long as the object.
void FakePhoneShell::failCommand(const std::string& tool, const std::string& firstArgument) {
    writeFile(m_root / "fails" / (tool + " " + firstArgument), "");
}

std::string FakePhoneShell::executable() const { return "/usr/bin/mksh"; }

// The line is passed as a single argument, so mksh is the one to split and unquote it. An exec
// with only a redirection applies to the shell itself, and so to everything the line starts.
std::vector<std::string> FakePhoneShell::arguments(const std::string& commandLine) const {
    // Standard error is dropped: v2 would carry it apart, but the runner merges the two.
    return {"-c", "exec 2>/dev/null; " + commandLine};
}

// STATE and FAILS are the names the script reads. The system folders stay on PATH because the
// script itself calls cat, mkdir and rm.
std::map<std::string, std::string> FakePhoneShell::environment() const {
    return {{"PATH", (m_root / "bin").string() + ":/usr/bin:/bin"},
            {"STATE", (m_root / "state").string()},
            {"FAILS", (m_root / "fails").string()}};
}

}  // namespace mirovan::testing
