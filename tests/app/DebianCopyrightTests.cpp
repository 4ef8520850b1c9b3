#include "app/DebianCopyright.h"

#include <gtest/gtest.h>

namespace mirovan {
namespace {

// A packaging file cut down to what matters: notices spread over stanzas (one repeated),
// a licence given by name in the files' stanza and its text in a stanza of its own, and
// the fields a reader has no use for.
constexpr std::string_view kMachineReadable =
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0\n"
    "Upstream-Contact: https://example.org/contact\n"
    "Files-Excluded: *.jar\n"
    "                development/prebuilt\n"
    "\n"
    "Files: *\n"
    "Copyright: 2019, Kai-Chung Yan\n"
    "           2021, Chirayu Desai\n"
    "License: Apache-2.0\n"
    "\n"
    "Files: debian/*\n"
    "Copyright: 2021, Chirayu Desai\n"
    "           Copyright (C) The Android Open Source Project\n"
    "License: Apache-2.0\n"
    "Comment: packaging notes\n"
    "\n"
    "Files: generated/*\n"
    "Copyright: N/A\n"
    "License: Apache-2.0\n"
    "\n"
    "License: Apache-2.0\n"
    " Licensed under the Apache License, Version 2.0.\n"
    " .\n"
    " You may obtain a copy of the License at\n"
    "     http://www.apache.org/licenses/LICENSE-2.0\n"
    "\n"
    "License: Apache-2.0\n"
    " A second text under a name already given.\n";

TEST(DebianCopyrightTest, AMachineReadableFileShowsItsNoticesOnceThenItsLicenceTexts) {
    EXPECT_EQ(readableCopyright(kMachineReadable),
              "Copyright 2019, Kai-Chung Yan\n"
              "Copyright 2021, Chirayu Desai\n"
              "Copyright (C) The Android Open Source Project\n"
              "\n"
              "Apache-2.0\n"
              "Licensed under the Apache License, Version 2.0.\n"
              "\n"
              "You may obtain a copy of the License at\n"
              "    http://www.apache.org/licenses/LICENSE-2.0\n"
              "\n");
}

TEST(DebianCopyrightTest, AFileInAnyOtherFormIsShownAsItIs) {
    const std::string_view plain = "This package was debianized by someone.\n\nCopyright: 2000 Someone\n";
    EXPECT_EQ(readableCopyright(plain), plain);
    EXPECT_EQ(readableCopyright(""), "");
}

}  // namespace
}  // namespace mirovan
