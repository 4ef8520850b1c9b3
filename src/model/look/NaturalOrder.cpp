/*
 * Orders names by walking both together, comparing digit runs as numbers and other characters byte
 * by byte in lower case. The first difference decides. If there is none, the name with less text
 * left comes first.
 */
#include "model/look/NaturalOrder.h"

#include <cctype>

namespace mirovan {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Compares the digit runs starting at `i` and `j` by value, advancing both past them.
int compareDigitRuns(std::string_view a, size_t& i, std::string_view b, size_t& j) {
    // Keeps the last digit, so "007" counts as "7" and "000" as "0".
    while (i < a.size() && a[i] == '0' && i + 1 < a.size() && isDigit(a[i + 1]))
        ++i;
    while (j < b.size() && b[j] == '0' && j + 1 < b.size() && isDigit(b[j + 1]))
        ++j;
    const size_t startA = i, startB = j;
    while (i < a.size() && isDigit(a[i]))
        ++i;
    while (j < b.size() && isDigit(b[j]))
        ++j;
    const std::string_view runA = a.substr(startA, i - startA), runB = b.substr(startB, j - startB);
    // Without leading zeros the longer run is the larger number. Nothing is converted to an
    // integer, so long runs cannot overflow.
    if (runA.size() != runB.size())
        return runA.size() < runB.size() ? -1 : 1;
    return runA.compare(runB);
}

}  // namespace

bool naturalLess(std::string_view a, std::string_view b) {
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            if (const int order = compareDigitRuns(a, i, b, j); order != 0)
                return order < 0;
            continue;
        }
        const auto ca = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(a[i])));
        const auto cb = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(b[j])));
        if (ca != cb)
            return ca < cb;
        ++i, ++j;
    }
    // Counts what remains, not whole lengths: "a01" and "a1" both have nothing left and tie.
    return (a.size() - i) < (b.size() - j);
}

}  // namespace mirovan
