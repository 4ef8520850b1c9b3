#include "model/phone/PixelSize.h"

#include <vector>

#include "platform/core/TextScanning.h"

namespace mirovan {

std::optional<PixelSize> PixelSize::parse(std::string_view text) {
    std::vector<int64_t> numbers;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t x = text.find('x', start);
        const auto piece = text.substr(start, x == std::string_view::npos ? std::string_view::npos : x - start);
        if (!piece.empty())
            if (auto value = parseWholeInteger(trimmedBlanks(piece), 10))
                numbers.push_back(*value);
        if (x == std::string_view::npos)
            break;
        start = x + 1;
    }
    if (numbers.size() != 2 || numbers[0] <= 0 || numbers[1] <= 0)
        return std::nullopt;
    return PixelSize{numbers[0], numbers[1]};
}

PixelSize JsonCoder<PixelSize>::decode(JsonNode json) {
    JsonObjectReader reader(json, "PixelSize");
    return {reader.required<int64_t>("width"), reader.required<int64_t>("height")};
}

Json JsonCoder<PixelSize>::encode(const PixelSize& size) {
    return JsonObjectWriter().set("width", size.width).set("height", size.height).take();
}

}  // namespace mirovan
