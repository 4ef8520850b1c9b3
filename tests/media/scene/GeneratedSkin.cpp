/*
 * Draws a tiny skin pixel by pixel and writes it as the folder of pictures and layout text that
 * the tests let the service discover. Exact pixels matter, since masks are derived from their
 * alpha.
 */
#include "media/scene/GeneratedSkin.h"

#include <fstream>
#include <stdexcept>

namespace mirovan::test {

namespace {

// Both corners are inclusive, and setPixel replaces a pixel instead of blending it.
void fill(QImage& image, int x0, int y0, int x1, int y1, QRgb colour) {
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            image.setPixel(x, y, colour);
}

void save(const QImage& image, const std::filesystem::path& file) {
    if (!image.save(QString::fromStdString(file.string()), "PNG"))
        throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

QImage GeneratedSkin::background() {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    fill(image, 4, 4, 35, 75, qRgba(30, 60, 90, 255));
    // Because fill replaces, transparent pixels cut the screen out of the body. The body must come
    // before this, and the camera dot after it.
    fill(image, 8, 12, 31, 67, qRgba(0, 0, 0, 0));
    fill(image, 19, 15, 20, 16, qRgba(200, 0, 0, 200));
    fill(image, 0, 40, 3, 40, qRgba(10, 10, 10, 100));
    return image;
}

QImage GeneratedSkin::overlay() {
    QImage image(24, 56, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (const auto& [x, y] : {std::pair{0, 0}, {22, 0}, {0, 54}, {22, 54}})
        fill(image, x, y, x + 1, y + 1, qRgba(0, 0, 0, 255));
    fill(image, 11, 3, 12, 4, qRgba(0, 0, 0, 255));
    return image;
}

// The display size goes only into the layout; the pictures stay the same, so 28 × 56 gives another
// aspect with the same art. Without an overlay, the foreground entry is left out too.
void GeneratedSkin::write(const std::filesystem::path& folder, bool withOverlay, double displayWidth,
                          double displayHeight) {
    std::filesystem::create_directories(folder);
    save(background(), folder / "back.png");
    if (withOverlay)
        save(overlay(), folder / "overlay.png");
    std::ofstream(folder / "layout")
        << "parts {\n"
           "    portrait {\n"
           "        background { image back.png }\n"
        << (withOverlay ? "        foreground { mask overlay.png }\n" : "")
        << "    }\n"
           "    device { display { width "
        << displayWidth << " height " << displayHeight
        << " corner_radius 3 } }\n"
           "}\n"
           "layouts {\n"
           "    portrait {\n"
           "        width 40\n        height 80\n"
           "        part1 { name portrait x 0 y 0 }\n"
           "        part2 { name device x 8 y 12 }\n"
           "    }\n"
           "}\n";
}

}  // namespace mirovan::test
