/*
 * Builds tensors over values they own or borrow; both constructors refuse a shape whose extents do
 * not multiply to the value count.
 */
#include "analysis/smartmask/FloatTensor.h"

#include <stdexcept>

namespace mirovan {

namespace {

// The number of values a shape holds; throws for a negative or overflowing extent.
std::uint64_t valueCount(const std::vector<std::int64_t>& shape) {
    std::int64_t count = 1;
    for (std::int64_t extent : shape) {
        // Dividing first finds an overflow before the product is formed; a zero extent skips the
        // division. An empty shape counts as 1 value.
        if (extent < 0 || (extent > 0 && count > INT64_MAX / extent))
            throw std::invalid_argument("A tensor's shape has a negative or too large extent.");
        count *= extent;
    }
    return static_cast<std::uint64_t>(count);
}

}  // namespace

FloatTensor::FloatTensor(std::vector<std::int64_t> shape, std::vector<float> values)
    : m_shape(std::move(shape)), m_size(values.size()) {
    if (valueCount(m_shape) != values.size())
        throw std::invalid_argument("A tensor's values do not fill its shape.");
    auto held = std::make_shared<const std::vector<float>>(std::move(values));
    // Points at the first float but shares ownership of the whole vector, so copies of the tensor
    // keep it alive without copying values.
    m_values = std::shared_ptr<const float>(held, held->data());
}

FloatTensor::FloatTensor(std::vector<std::int64_t> shape, std::shared_ptr<const void> owner, const float* values,
                         std::size_t count)
    : m_shape(std::move(shape)), m_values(std::move(owner), values), m_size(count) {
    if (valueCount(m_shape) != count)
        throw std::invalid_argument("A tensor's values do not fill its shape.");
}

}  // namespace mirovan
