/*
 * Turns caption words into a picture and paints it over a frame. Painting builds a key from state,
 * style and output size, and asks the shared cache for the picture; on a miss the words are laid
 * out into lines and a box, drawn on a transparent layer, and put over the backing their look
 * calls for. Layout and drawing both measure with the font made from the same look and size, so
 * they must keep agreeing on it. Presence and animation stay out of the key, so every step of an
 * animation reuses one picture.
 */
#include "media/scene/paint/CaptionPainter.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainterPath>
#include <QTextBoundaryFinder>

#include "media/scene/paint/GaussianBlur.h"

namespace mirovan {

namespace {

const QColor kHighlight = QColor::fromRgbF(1.0f, 0.84f, 0.2f);

// A word not yet shown is transparent rather than skipped, so it still takes up its room. The
// active word's highlight wins over the look's own colour; with no active word the comparison is
// simply false.
QColor wordColour(int index, const CaptionImageKey& key) {
    if (index >= key.shownWords)
        return Qt::transparent;
    if (key.activeWord == index)
        return kHighlight;
    if (key.look == CaptionLook::light)
        return QColor::fromRgbF(0.08f, 0.08f, 0.08f);
    return Qt::white;
}

QColor boxColour(CaptionLook look) {
    switch (look) {
    case CaptionLook::light: return QColor::fromRgbF(1, 1, 1, 0.94f);
    case CaptionLook::karaoke: return QColor::fromRgbF(0, 0, 0, 0.55f);
    default: return QColor::fromRgbF(0, 0, 0, 0.62f);
    }
}

// Near the left edge, half 200 and centre 100 give 204, so the box starts at 4. When the box is
// too big for both margins the outer min wins: extent 100 and half 60 give 36, and the box
// overruns the low edge only. std::clamp would be undefined there, its bounds being crossed.
double heldInside(double centre, double half, double extent) {
    return std::min(std::max(centre, half + 4), extent - half - 4);
}

}  // namespace

QFont captionFont(CaptionLook look, double size) {
    QFont font;
    // Qt refuses a pixel size of zero or less, hence the floor of 1. The font is rounded, while
    // paddings and strokes use the fractional size.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
    const bool heavy = look == CaptionLook::outline || look == CaptionLook::karaoke;
    font.setWeight(heavy ? QFont::ExtraBold : QFont::DemiBold);  // heavy is 800, semibold 600
    return font;
}

CaptionLayout layoutCaption(const std::vector<std::string>& words, CaptionLook look, double scale, double position,
                            double horizontal, QSize output) {
    CaptionLayout layout;
    // At 1080 rows and scale 1 this is 45.36 pixels, or about 52.16 for the outline look.
    layout.fontSize = 0.042 * output.height() * scale * (look == CaptionLook::outline ? 1.15 : 1);
    const QFontMetricsF metrics(captionFont(look, layout.fontSize));
    const double space = metrics.horizontalAdvance(QStringLiteral(" "));
    const double maxWidth = 0.82 * output.width();
    layout.lineHeight = std::ceil(metrics.ascent() + metrics.descent() + metrics.leading());
    layout.paddingX = 0.7 * layout.fontSize;
    layout.paddingY = 0.35 * layout.fontSize;
    // The 8 is the 4 pixel margin of heldInside on both sides. The floor of 1 is applied before
    // the cast, so a tiny output never converts a negative number to an unsigned one.
    const auto fittingLines =
        static_cast<std::size_t>(std::max(1.0, std::floor((output.height() - 8 - 2 * layout.paddingY) / layout.lineHeight)));

    // One empty line from the start keeps back() valid, also when there are no words.
    layout.lines.emplace_back();
    double lineWidth = 0;
    double textWidth = 0;
    // Fills the last line if it is still empty, so a broken word at the very beginning leaves no
    // blank line above it.
    const auto startLine = [&](CaptionRun run, double width) {
        if (!layout.lines.back().empty())
            layout.lines.emplace_back();
        layout.lines.back().push_back(run);
        lineWidth = width;
    };
    // Runs until one line too many has been opened, because the last fitting line may still take
    // words until then; the surplus is cut after the loop.
    for (int i = 0; i < int(words.size()) && layout.lines.size() <= fittingLines; ++i) {
        const QString word = QString::fromStdString(words[i]);
        const double width = metrics.horizontalAdvance(word);
        if (width > maxWidth) {
            // Broken between grapheme clusters, each piece as wide as a line allows.
            QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, word);
            int start = 0;
            double pieceWidth = 0;
            int from = 0;
            for (qsizetype end = clusters.toNextBoundary(); end > 0 && layout.lines.size() <= fittingLines;
                 from = static_cast<int>(end), end = clusters.toNextBoundary()) {
                const double cluster = metrics.horizontalAdvance(word.mid(from, end - from));
                // `start` opens the current piece and `from` the current cluster. With a limit of
                // 100 and clusters 30 wide, the fourth would make 120, so the piece ends after
                // three. The test for a nonzero width lets a single cluster wider than the line
                // stand alone instead of producing an empty piece.
                if (pieceWidth > 0 && pieceWidth + cluster > maxWidth) {
                    startLine({i, start, from - start}, pieceWidth);
                    // Needed for each full piece, as the update at the end of the loop sees the
                    // width of the last piece only.
                    textWidth = std::max(textWidth, lineWidth);
                    start = from;
                    pieceWidth = 0;
                }
                pieceWidth += cluster;
            }
            // The tail stays the open line, so the next word can follow it. If the line limit
            // stopped the loop, the tail lands past the limit and is cut.
            startLine({i, start, -1}, pieceWidth);
        } else if (layout.lines.back().empty()) {
            layout.lines.back().push_back({i});
            lineWidth = width;
        } else if (lineWidth + space + width > maxWidth) {
            startLine({i}, width);
        } else {
            layout.lines.back().push_back({i});
            lineWidth += space + width;
        }
        textWidth = std::max(textWidth, lineWidth);
    }
    if (layout.lines.size() > fittingLines)
        layout.lines.resize(fittingLines);
    const QSizeF box(textWidth + 2 * layout.paddingX, layout.lines.size() * layout.lineHeight + 2 * layout.paddingY);
    const double cx = heldInside(horizontal * output.width(), box.width() / 2, output.width());
    // The position counts from the bottom.
    const double cy = heldInside((1 - position) * output.height(), box.height() / 2, output.height());
    layout.box = QRectF(cx - box.width() / 2, cy - box.height() / 2, box.width(), box.height());
    return layout;
}

CaptionImage renderCaption(const CaptionImageKey& key) {
    const QSize output(key.width, key.height);
    const CaptionLayout layout = layoutCaption(key.words, key.look, key.scale, key.position, key.horizontal, output);
    const QFont font = captionFont(key.look, layout.fontSize);
    const QFontMetricsF metrics(font);
    // Leaves room for strokes and blur outside the box: at size 45.36 the margin is 48, against a
    // shadow sigma of about 7.3 and a shift of 2.7.
    const double margin = std::ceil(layout.fontSize) + 2;
    const QRect area = layout.box.adjusted(-margin, -margin, margin, margin).toAlignedRect();

    // The words, each line centred on the box; hidden words keep their place.
    QImage text(area.size(), QImage::Format_ARGB32_Premultiplied);
    text.fill(Qt::transparent);
    QPainter painter(&text);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(-area.topLeft());
    const double space = metrics.horizontalAdvance(QStringLiteral(" "));
    QRectF revealed;
    double top = layout.box.top() + layout.paddingY;
    for (const auto& line : layout.lines) {
        std::vector<QString> texts;
        double width = 0;
        // Starting one space below zero cancels the extra gap: with a space of 10, shown words of
        // 50 and 30 give -10 + 60 + 40 = 90. A line with none shown stays negative and adds
        // nothing to `revealed`.
        double shownWidth = -space;
        for (std::size_t j = 0; j < line.size(); ++j) {
            const CaptionRun& run = line[j];
            texts.push_back(QString::fromStdString(key.words[run.word]).mid(run.start, run.length));
            const double w = metrics.horizontalAdvance(texts.back());
            width += (j ? space : 0) + w;
            if (run.word < key.shownWords)
                shownWidth += space + w;
        }
        double x = layout.box.center().x() - width / 2;
        const double left = x;
        const double baseline = top + metrics.ascent();
        for (std::size_t j = 0; j < line.size(); ++j) {
            const QString& word = texts[j];
            // The stroke goes first so that the letters cover its inner half. Hidden words must be
            // skipped here, since this pen is black whatever wordColour returns.
            if (key.look == CaptionLook::outline && line[j].word < key.shownWords) {
                QPainterPath outline;
                outline.addText(x, baseline, font, word);
                painter.strokePath(outline, QPen(Qt::black, 0.14 * layout.fontSize));
            }
            painter.setFont(font);
            painter.setPen(wordColour(line[j].word, key));
            painter.drawText(QPointF(x, baseline), word);
            x += metrics.horizontalAdvance(word) + space;
        }
        if (shownWidth > 0)
            revealed = revealed.united(QRectF(left, top, shownWidth, layout.lineHeight));
        top += layout.lineHeight;
    }
    painter.end();

    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter out(&image);
    out.setRenderHint(QPainter::Antialiasing);
    out.translate(-area.topLeft());
    switch (key.look) {
    case CaptionLook::outline: break;
    case CaptionLook::shadow: {
        QImage shadow = text;
        {
            QPainter tint(&shadow);
            // SourceIn keeps the alpha of the letters and replaces their colour, turning opaque
            // text into black at 0.8. The painter's scope ends before the blur touches the pixels.
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(shadow.rect(), QColor::fromRgbF(0, 0, 0, 0.8f));
        }
        gaussianBlur(shadow, 0.16 * layout.fontSize);
        out.drawImage(QPointF(area.left(), area.top() + 0.06 * layout.fontSize), shadow);
        break;
    }
    default: {
        // Until all words are shown the backing hugs the revealed ones and grows with them; with
        // none revealed no backing is drawn.
        const bool allShown = key.shownWords >= int(key.words.size());
        const QRectF box = allShown            ? layout.box
                           : revealed.isNull() ? QRectF()
                                               : revealed.adjusted(-layout.paddingX, -layout.paddingY, layout.paddingX,
                                                                   layout.paddingY);
        if (!box.isEmpty()) {
            out.setPen(Qt::NoPen);
            out.setBrush(boxColour(key.look));
            out.drawRoundedRect(box, 0.45 * layout.fontSize, 0.45 * layout.fontSize);
        }
        break;
    }
    }
    out.resetTransform();
    out.drawImage(0, 0, text);
    out.end();
    // The full box is returned even for a partly revealed caption, so the centre used by the pop
    // animation does not move as words appear.
    return {image, area.topLeft(), layout.box, layout.fontSize};
}

CaptionImageCache& CaptionImageCache::shared() {
    static CaptionImageCache cache;
    return cache;
}

CaptionImage CaptionImageCache::image(const CaptionImageKey& key) {
    {
        std::lock_guard lock(m_lock);
        for (const auto& [stored, image] : m_entries)
            if (stored == key)
                return image;
    }
    CaptionImage rendered = renderCaption(key);
    std::lock_guard lock(m_lock);
    // Another thread may have drawn the same key while the lock was free. Removing that entry
    // before the size check avoids both a duplicate and a needless eviction.
    std::erase_if(m_entries, [&](const auto& entry) { return entry.first == key; });
    if (m_entries.size() >= kLimit)
        m_entries.erase(m_entries.begin());
    m_entries.emplace_back(key, rendered);
    return rendered;
}

void paintCaption(QPainter& painter, const CaptionState& state, const CaptionStyle& style, QSize output) {
    const CaptionImageKey key{state.words,    state.shownWords, state.activeWord, style.look,     style.size,
                              style.position, style.horizontal, output.width(),   output.height()};
    const CaptionImage caption = CaptionImageCache::shared().image(key);
    const double p = std::clamp(state.presence, 0.0, 1.0);
    painter.save();
    if (p < 1) {
        if (style.animation == CaptionAnimation::pop) {
            const QPointF c = caption.box.center();
            const double scale = 0.15 * p + 0.85;
            // Scaling between the two translations keeps the box centre fixed; at p = 0.5 the
            // scale is 0.925.
            painter.translate(c);
            painter.scale(scale, scale);
            painter.translate(-c);
        } else if (style.animation == CaptionAnimation::rise) {
            // Starts 0.8 of the font size too low and settles at p = 1; halfway, at size 45.36, it
            // is about 18 pixels low.
            painter.translate(0, (1 - p) * 0.8 * caption.fontSize);
        }
        painter.setOpacity(p);
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(caption.origin, caption.image);
    painter.restore();
}

}  // namespace mirovan
