#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace mirovan {

// A tensor of 32-bit floats handed to or read from a network: its shape and its values in
// row-major order. The values are shared and never change, so feature maps of a frame
// (tens of megabytes) pass from one network to the next without a copy.
class FloatTensor {
public:
    FloatTensor() = default;
    FloatTensor(std::vector<std::int64_t> shape, std::vector<float> values);
    // Values held elsewhere, such as a network's own output buffer, kept alive by `owner`
    // for as long as any copy of the tensor lives; `count` values from `values`.
    FloatTensor(std::vector<std::int64_t> shape, std::shared_ptr<const void> owner, const float* values,
                std::size_t count);

    const std::vector<std::int64_t>& shape() const { return m_shape; }
    std::span<const float> values() const { return {m_values.get(), m_size}; }
    std::size_t size() const { return m_size; }

private:
    std::vector<std::int64_t> m_shape;
    std::shared_ptr<const float> m_values;
    std::size_t m_size = 0;
};

// A network's outputs by name.
using NamedTensors = std::map<std::string, FloatTensor, std::less<>>;

}  // namespace mirovan
