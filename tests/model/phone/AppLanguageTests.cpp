/*
 * Checks that language tags match in any case and come back in the table's own spelling.
 */
#include <gtest/gtest.h>

#include "model/phone/AppLanguage.h"

namespace mirovan {
namespace {

TEST(AppLanguage, LookupIgnoresCaseAndFallsBackToTheTag) {
    EXPECT_EQ(AppLanguage::all().size(), 14u);
    EXPECT_EQ(AppLanguage::lookup("fr-fr"), (AppLanguage{"fr-FR", "Français"}));
    EXPECT_EQ(AppLanguage::lookup("AR"), (AppLanguage{"ar", "العربية"}));
    EXPECT_EQ(AppLanguage::lookup(""), (AppLanguage{"", "System"}));
    EXPECT_EQ(AppLanguage::lookup("sv-SE"), (AppLanguage{"sv-SE", "sv-SE"}));
    // The whole tag must match: "ar-EG" does not fall back to the listed "ar".
    EXPECT_EQ(AppLanguage::lookup("ar-EG"), (AppLanguage{"ar-EG", "ar-EG"}));
}

}  // namespace
}  // namespace mirovan
