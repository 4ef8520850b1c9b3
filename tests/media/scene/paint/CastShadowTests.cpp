#include <gtest/gtest.h>

#include <QPainter>
#include <QPainterPath>

#include "media/scene/paint/CastShadow.h"
#include "media/scene/paint/GaussianBlur.h"

namespace mirovan {
namespace {

QImage roundedCaster(QSize size = {160, 300}) {
    QImage caster(size, QImage::Format_ARGB32_Premultiplied);
    caster.fill(Qt::transparent);
    QPainter painter(&caster);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    body.addRoundedRect(QRectF(4, 4, size.width() - 8, size.height() - 8), 24, 24);
    painter.fillPath(body, QColor(30, 30, 34));
    return caster;
}

// The shadows as the painter makes them: each silhouette tinted, blurred and drawn
// moved down under the caster, in full colour.
QImage paintedShadows(const QImage& caster, int padding, const std::vector<ShadowCast>& casts) {
    const QSize padded = caster.size() + QSize(2 * padding, 2 * padding);
    QImage casting(padded, QImage::Format_ARGB32_Premultiplied);
    casting.fill(Qt::transparent);
    QPainter(&casting).drawImage(padding, padding, caster);
    QImage shadows(padded, QImage::Format_ARGB32_Premultiplied);
    shadows.fill(Qt::transparent);
    for (const ShadowCast& cast : casts) {
        QImage silhouette = casting;
        {
            QPainter tint(&silhouette);
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(silhouette.rect(), QColor::fromRgbF(0, 0, 0, float(cast.opacity)));
        }
        gaussianBlur(silhouette, cast.sigma);
        const QPoint drop(0, int(std::lround(cast.drop)));
        QPainter(&shadows).drawImage(drop, silhouette);
        QImage next(padded, QImage::Format_ARGB32_Premultiplied);
        next.fill(Qt::transparent);
        {
            QPainter combine(&next);
            combine.drawImage(drop, silhouette);
            combine.drawImage(0, 0, casting);
        }
        casting = next;
    }
    return shadows;
}

// Working on coverage alone gives the painter's picture, black with the same alpha, for a
// soft drop shadow over a tight contact shadow and for a single pass; a phone's shadow at
// an export's size too, whose rows and columns are cast in spans at once.
TEST(CastShadowTest, MatchesThePaintersShadowsWithinAFewLevels) {
    struct Case {
        QSize caster;
        std::vector<ShadowCast> casts;
    };
    const std::vector<Case> cases = {
        {{160, 300}, {{0.7, 28.5, 24}, {0.45, 2.4, 1.5}}},
        {{160, 300}, {{0.35, 4, 3.4}}},
        {{700, 1500}, {{0.7, 28.5, 24}, {0.45, 2.4, 1.5}}},
    };
    for (const Case& shadow : cases) {
        SCOPED_TRACE(testing::Message() << shadow.caster.width() << " " << shadow.casts.size());
        const QImage caster = roundedCaster(shadow.caster);
        const int padding = 90;
        const QImage ours = castShadows(caster, padding, shadow.casts);
        const QImage painted = paintedShadows(caster, padding, shadow.casts);
        ASSERT_EQ(ours.size(), painted.size());
        ASSERT_EQ(ours.format(), QImage::Format_ARGB32_Premultiplied);
        int worst = 0;
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x) {
                const QRgb a = ours.pixel(x, y), b = painted.pixel(x, y);
                ASSERT_EQ(a & 0xffffff, 0u) << x << "," << y;
                worst = std::max(worst, std::abs(qAlpha(a) - qAlpha(b)));
            }
        EXPECT_LE(worst, 1);
        // Moved down: darker just below the caster than just above it.
        EXPECT_GT(qAlpha(ours.pixel(ours.width() / 2, padding + caster.height())),
                  qAlpha(ours.pixel(ours.width() / 2, padding)));
    }
}

}  // namespace
}  // namespace mirovan
