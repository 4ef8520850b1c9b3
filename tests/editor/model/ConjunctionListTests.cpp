/*
 * Checks how names are joined into one phrase, from an empty list up to three names, in English
 * and in German.
 */
#include "editor/model/ConjunctionList.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace mirovan {
namespace {

TEST(ConjunctionList, JoinsNamesWithTheLocalesAndAndUsesEnglishUnderTheCLocale) {
    const std::vector<std::string> two{"\u201CLogo\u201D", "\u201CEmail\u201D"};
    const std::vector<std::string> three{"A", "B", "C"};
    EXPECT_EQ(conjunctionList({"A"}, QLocale::c()), "A");
    EXPECT_EQ(conjunctionList(two, QLocale::c()), "\u201CLogo\u201D and \u201CEmail\u201D");
    EXPECT_EQ(conjunctionList(three, QLocale::c()), "A, B, and C");
    // German puts no comma before its "und", so the whole list pattern has to come from the
    // locale, not just the word.
    EXPECT_EQ(conjunctionList(three, QLocale(QLocale::German, QLocale::Germany)), "A, B und C");
    EXPECT_EQ(conjunctionList({}, QLocale::c()), "");
}

}  // namespace
}  // namespace mirovan
