#pragma once

#include <QString>

#include <string_view>

namespace mirovan {

// The text of a UTF-8 view (the model's names and titles) as Qt shows it.
inline QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace mirovan
