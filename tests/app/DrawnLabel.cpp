#include "app/DrawnLabel.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

#include <vector>

namespace mirovan::apptest {

namespace {

bool isDark(QRgb pixel) { return qGray(pixel) < 128; }

// The label's dark pixels, relative to their bounding box, and the box's size.
struct Glyphs {
    std::vector<QPoint> dark;
    QSize size;
};

// Drawn `shift` pixels right of a whole pixel: centred text starts between pixels.
Glyphs glyphs(const QString& label, double shift) {
    const QFont font = QGuiApplication::font();
    const QFontMetrics metrics(font);
    QImage canvas(metrics.horizontalAdvance(label) + 8, metrics.height() + 8, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter painter(&canvas);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(4 + shift, 4 + metrics.ascent()), label);
    }
    QRect box;
    std::vector<QPoint> dark;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
            if (isDark(canvas.pixel(x, y))) {
                dark.emplace_back(x, y);
                box |= QRect(x, y, 1, 1);
            }
    for (QPoint& point : dark)
        point -= box.topLeft();
    return {dark, box.size()};
}

// The picture's dark pixels, with running sums that count them in any box at once.
class DarkPixels {
public:
    explicit DarkPixels(const QImage& picture)
        : m_width(picture.width()),
          m_dark(size_t(m_width) * picture.height()),
          m_sums(size_t(m_width + 1) * (picture.height() + 1)) {
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < m_width; ++x) {
                m_dark[index(x, y)] = isDark(picture.pixel(x, y));
                m_sums[sum(x + 1, y + 1)] =
                    m_dark[index(x, y)] + m_sums[sum(x + 1, y)] + m_sums[sum(x, y + 1)] - m_sums[sum(x, y)];
            }
    }
    bool at(int x, int y) const { return m_dark[index(x, y)] != 0; }
    int in(const QRect& box) const {
        return m_sums[sum(box.right() + 1, box.bottom() + 1)] - m_sums[sum(box.right() + 1, box.top())] -
               m_sums[sum(box.left(), box.bottom() + 1)] + m_sums[sum(box.left(), box.top())];
    }

private:
    size_t index(int x, int y) const { return size_t(y) * m_width + x; }
    size_t sum(int x, int y) const { return size_t(y) * (m_width + 1) + x; }

    int m_width;
    std::vector<uint8_t> m_dark;
    std::vector<int> m_sums;
};

struct Match {
    double overlap = 0;  // shared dark pixels over the dark pixels of either
    QPoint centre;
};

Match bestMatch(const DarkPixels& picture, const Glyphs& wanted, const QRect& area) {
    Match best;
    const int count = int(wanted.dark.size());
    for (int top = area.top(); top + wanted.size.height() <= area.bottom() + 1; ++top)
        for (int left = area.left(); left + wanted.size.width() <= area.right() + 1; ++left) {
            const int there = picture.in(QRect(QPoint(left, top), wanted.size));
            // Only places with about as much ink as the label are compared pixel by pixel.
            if (there < count * 7 / 10 || there > count * 14 / 10)
                continue;
            int shared = 0;
            for (const QPoint& point : wanted.dark)
                shared += picture.at(left + point.x(), top + point.y());
            const double overlap = double(shared) / (there + count - shared);
            if (overlap > best.overlap)
                best = {overlap, QPoint(left + wanted.size.width() / 2, top + wanted.size.height() / 2)};
        }
    return best;
}

}  // namespace

namespace {

// Dark text on a light ground.
std::optional<QPoint> findDarkLabel(const QImage& picture, const QString& label, const QRect& within) {
    const QRect area = (within.isNull() ? picture.rect() : within).intersected(picture.rect());
    const DarkPixels dark(picture);
    Match best;
    for (const double shift : {0.0, 0.25, 0.5, 0.75}) {
        const Glyphs wanted = glyphs(label, shift);
        if (wanted.dark.empty() || area.width() < wanted.size.width() || area.height() < wanted.size.height())
            continue;
        if (const Match match = bestMatch(dark, wanted, area); match.overlap > best.overlap)
            best = match;
    }
    if (best.overlap < 0.7)
        return std::nullopt;
    return best.centre;
}

}  // namespace

std::optional<QPoint> findLabel(const QImage& picture, const QString& label, const QRect& within) {
    if (picture.isNull())
        return std::nullopt;
    if (auto found = findDarkLabel(picture, label, within))
        return found;
    // A prominent button draws white text on its accent colour: its near-white pixels
    // are the ink there.
    QImage ink = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < ink.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(ink.scanLine(y));
        for (int x = 0; x < ink.width(); ++x)
            line[x] = qGray(line[x]) > 200 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    return findDarkLabel(ink, label, within);
}

}  // namespace mirovan::apptest
