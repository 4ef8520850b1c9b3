#pragma once

#include <filesystem>
#include <string>

#include <QImage>

namespace mirovan::test {

// A small emulator skin drawn by the test: a 40 × 80 background whose opaque body
// (x 4…35, y 4…75) encloses a see-through screen (x 8…31, y 12…67) holding a loose camera
// dot at (19…20, 15…16); a faint run of alpha 100 joins the body to the left border at
// y 40. The overlay is 24 × 56 with opaque 2 × 2 corners and a loose camera disc at
// (11…12, 3…4). The layout places the 24 × 56 display at (8, 12) on a 40 × 80 canvas.
struct GeneratedSkin {
    static constexpr int kWidth = 40;
    static constexpr int kHeight = 80;

    static QImage background();
    static QImage overlay();
    // Writes "layout", "back.png" and, when asked, "overlay.png" into `folder`, with a
    // display of `displayWidth` × `displayHeight` (by default the drawn screen's).
    static void write(const std::filesystem::path& folder, bool withOverlay = true, double displayWidth = 24,
                      double displayHeight = 56);
};

}  // namespace mirovan::test
