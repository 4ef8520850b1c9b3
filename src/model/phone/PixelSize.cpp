#include "model/phone/PixelSize.h"

#include <charconv>
#include <vector>

namespace mirovan {

std::string_view trimmedSpacesAndTabs(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::optional<int64_t> parseDecimalInteger(std::string_view text) {
    if (text.starts_with('+'))
        text.remove_prefix(1);
    if (text.empty() || text.starts_with('+'))
        return std::nullopt;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<PixelSize> PixelSize::parse(std::string_view text) {
    std::vector<int64_t> numbers;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t x = text.find('x', start);
        const auto piece = text.substr(start, x == std::string_view::npos ? std::string_view::npos : x - start);
        if (!piece.empty())
            if (auto value = parseDecimalInteger(trimmedSpacesAndTabs(piece)))
                numbers.push_back(*value);
        if (x == std::string_view::npos)
            break;
        start = x + 1;
    }
    if (numbers.size() != 2 || numbers[0] <= 0 || numbers[1] <= 0)
        return std::nullopt;
    return PixelSize{numbers[0], numbers[1]};
}

PixelSize JsonCoder<PixelSize>::decode(const Json& json) {
    JsonObjectReader reader(json, "PixelSize");
    return {reader.required<int64_t>("width"), reader.required<int64_t>("height")};
}

Json JsonCoder<PixelSize>::encode(const PixelSize& size) {
    return JsonObjectWriter().set("width", size.width).set("height", size.height).take();
}

}  // namespace mirovan
