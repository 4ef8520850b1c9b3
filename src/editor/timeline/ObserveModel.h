#pragma once

#include <functional>
#include <type_traits>

#include "platform/core/Signal.h"

namespace mirovan {

// Subscribes to a value the editor model hands out read-only. Subscribing changes no
// value, and every such value is a member the model owns and may change, so the cast
// away from const is sound.
template <class T>
[[nodiscard]] Connection observeModel(const Observed<T>& value, std::type_identity_t<std::function<void(const T&)>> onChange) {
    return const_cast<Observed<T>&>(value).observe(std::move(onChange));
}

}  // namespace mirovan
