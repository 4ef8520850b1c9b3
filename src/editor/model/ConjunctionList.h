#pragma once

#include <string>
#include <vector>

#include <QLocale>

namespace mirovan {

// Names joined as the locale writes a list ending in "and" ("A, B, and C" in English,
// "A, B und C" in German). The C locale, which Qt joins with commas alone, writes
// English.
std::string conjunctionList(const std::vector<std::string>& names, const QLocale& locale = QLocale());

}  // namespace mirovan
