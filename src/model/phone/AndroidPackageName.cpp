#include "model/phone/AndroidPackageName.h"

namespace mirovan {

namespace {

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool isAndroidPackageName(std::string_view text) {
    int segments = 0;
    bool atSegmentStart = true;
    for (char c : text) {
        if (atSegmentStart) {
            if (!isLetter(c))
                return false;
            atSegmentStart = false;
            ++segments;
        } else if (c == '.') {
            atSegmentStart = true;
        } else if (!isLetter(c) && !isDigit(c) && c != '_') {
            return false;
        }
    }
    return !atSegmentStart && segments >= 2;
}

bool isAndroidPermissionName(std::string_view text) {
    bool atSegmentStart = true;
    for (char c : text) {
        if (atSegmentStart) {
            if (!isLetter(c) && c != '_')
                return false;
            atSegmentStart = false;
        } else if (c == '.') {
            atSegmentStart = true;
        } else if (!isLetter(c) && !isDigit(c) && c != '_') {
            return false;
        }
    }
    return !atSegmentStart;
}

}  // namespace mirovan
