#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstdlib>

#include "media/scene/paint/WebcamBubblePainter.h"
#include "model/project/webcam/WebcamShape.h"

namespace mirovan {
namespace {

QImage clear(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The shape alone covers exactly what the bubble draws when it has neither border nor
// shadow, for plain and drawn shapes, the moving bubble included.
TEST(WebcamBubblePainterTest, TheShapeAloneCoversWhatTheBubbleDraws) {
    const QSize output(400, 300);
    QImage white(8, 8, QImage::Format_ARGB32_Premultiplied);
    white.fill(Qt::white);
    for (WebcamShape shape : {WebcamShape::circle, WebcamShape::rounded, WebcamShape::pill, WebcamShape::cookie,
                              WebcamShape::bubble}) {
        SCOPED_TRACE(std::string(rawText(shape)));
        WebcamBubble style;
        style.shape = shape;
        WebcamPose pose;
        pose.rect = {{0.25, 0.2}, {0.5, 0.6}};
        pose.roundness = WebcamShapes::roundness(shape);
        QImage drawn = clear(output), filled = clear(output);
        {
            QPainter painter(&drawn);
            paintWebcamBubble(painter, white, pose, style, output, 2.5);
        }
        {
            QPainter painter(&filled);
            fillWebcamBubbleShape(painter, pose, style, output, 2.5, Qt::white);
        }
        int covered = 0, differing = 0;
        for (int y = 0; y < output.height(); ++y)
            for (int x = 0; x < output.width(); ++x) {
                const int a = qAlpha(drawn.pixel(x, y)), b = qAlpha(filled.pixel(x, y));
                covered += b == 255;
                differing += std::abs(a - b) > 2;
            }
        EXPECT_GT(covered, 150 * 150);
        EXPECT_EQ(differing, 0);
    }
}

}  // namespace
}  // namespace mirovan
