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

    const std::vector<std::int64_t>& shape() const { return m_shape; }
    std::span<const float> values() const {
        return m_values ? std::span<const float>(*m_values) : std::span<const float>();
    }
    std::size_t size() const { return m_values ? m_values->size() : 0; }

private:
    std::vector<std::int64_t> m_shape;
    std::shared_ptr<const std::vector<float>> m_values;
};

// A network's outputs by name.
using NamedTensors = std::map<std::string, FloatTensor, std::less<>>;

}  // namespace mirovan
