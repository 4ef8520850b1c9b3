#include "analysis/smartmask/FloatTensor.h"

#include <stdexcept>

namespace mirovan {

FloatTensor::FloatTensor(std::vector<std::int64_t> shape, std::vector<float> values)
    : m_shape(std::move(shape)) {
    std::int64_t count = 1;
    for (std::int64_t extent : m_shape) {
        if (extent < 0 || (extent > 0 && count > INT64_MAX / extent))
            throw std::invalid_argument("A tensor's shape has a negative or too large extent.");
        count *= extent;
    }
    if (static_cast<std::uint64_t>(count) != values.size())
        throw std::invalid_argument("A tensor's values do not fill its shape.");
    m_values = std::make_shared<const std::vector<float>>(std::move(values));
}

}  // namespace mirovan
