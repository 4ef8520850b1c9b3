#pragma once

#include <string>

namespace mirovan {

// Stand-in until the projects window is built: no items and an empty search text.
class LibraryModel {
public:
    std::string searchText;
    // Lists the projects folder again; the stand-in has no list to refresh.
    void reload() {}
};

}  // namespace mirovan
