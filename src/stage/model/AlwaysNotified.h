#pragma once

#include "platform/core/Signal.h"

namespace mirovan {

// An observed value whose toggle tells its observers even when nothing changed, so that
// a repeated command is seen as such.
template <class T>
class AlwaysNotified : public Observed<T> {
public:
    using Observed<T>::Observed;
    using Observed<T>::operator=;
    void setNotifying(T value) {
        this->m_value = std::move(value);
        this->m_changed.notify(this->m_value);
    }
};

}  // namespace mirovan
