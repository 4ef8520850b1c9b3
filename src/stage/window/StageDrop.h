#pragma once

#include <QList>
#include <QUrl>

#include <filesystem>
#include <optional>

namespace mirovan {

// What a drop on the stage does with its first URL: an app package is installed on the
// phone, any other file is imported as a screen recording (the import says what it
// cannot read). Only files on this computer are taken: a web address, even one ending
// in ".apk", is refused, and so is a drop without URLs.
struct StageDrop {
    enum class Kind { installApp, importVideo };
    Kind kind;
    std::filesystem::path file;

    static std::optional<StageDrop> of(const QList<QUrl>& urls);
};

}  // namespace mirovan
