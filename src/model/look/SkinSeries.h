#pragma once

#include <compare>
#include <string_view>

namespace mirovan {

// The frame picker's grouping of skins: numbered phone series (newest first), then
// folding devices, then everything else.
struct SkinSeries {
    enum class Kind { pixel, foldables, other };

    Kind kind = Kind::other;
    int number = 0;  // only for Kind::pixel

    static SkinSeries pixel(int number) { return {Kind::pixel, number}; }
    static SkinSeries foldables() { return {Kind::foldables, 0}; }
    static SkinSeries other() { return {Kind::other, 0}; }

    // From a skin id: any "fold" piece makes a foldable; "pixel_<digits>…" a numbered series.
    static SkinSeries fromName(std::string_view id);

    friend bool operator==(const SkinSeries& a, const SkinSeries& b) {
        return a.kind == b.kind && (a.kind != Kind::pixel || a.number == b.number);
    }
    // Picker order: a series sorts before another when it is shown first.
    friend bool operator<(const SkinSeries& a, const SkinSeries& b) {
        if (a.kind != b.kind)
            return a.kind < b.kind;
        return a.kind == Kind::pixel && a.number > b.number;
    }
};

}  // namespace mirovan
