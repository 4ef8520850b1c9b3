#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <functional>
#include <thread>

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

// The border is a stroke centred on the outline: on a circle of 200 its width is
// 0.018 × 200 = 3.6, so the white runs from 1.8 inside the edge to 1.8 outside it.
TEST(WebcamBubblePainterTest, TheBorderIsStrokedAlongTheEdgeHalfOverThePicture) {
    const QSize output(400, 400);
    WebcamBubble style;
    style.shape = WebcamShape::circle;
    style.hasBorder = true;
    style.hasShadow = false;
    WebcamPose pose;
    pose.rect = {{0.25, 0.25}, {0.5, 0.5}};
    pose.roundness = WebcamShapes::roundness(WebcamShape::circle);
    QImage drawn = clear(output);
    {
        QPainter painter(&drawn);
        paintWebcamBubble(painter, QColor(Qt::black), pose, style, output, 0);
    }
    // The circle's right edge lies at x = 300 on the middle row.
    const auto at = [&](int x) { return drawn.pixelColor(x, 200); };
    EXPECT_EQ(at(296).red(), 0) << "the picture, inside the border";
    EXPECT_EQ(at(296).alpha(), 255);
    for (int x : {299, 300})
        EXPECT_GT(at(x).red(), 200) << x;
    EXPECT_LT(at(302).alpha(), 10) << "nothing beyond the stroke's outer half";
}

// A bubble filled with a flat colour is, pixel for pixel, one whose picture is that colour
// alone, with its border, shadows and fade. (Off the pixel grid they part along the edge
// of the bubble's rectangle, where the picture's clip softens it and the flat fill does not.)
TEST(WebcamBubblePainterTest, AFlatColourFillsTheBubbleAsAPictureOfThatColour) {
    const QSize output(320, 240);
    const QColor colour(0, 0, 0, 153);
    QImage picture(2, 2, QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    for (WebcamShape shape : {WebcamShape::circle, WebcamShape::landscape, WebcamShape::bubble, WebcamShape::flower}) {
        for (bool chrome : {false, true}) {
            SCOPED_TRACE(std::string(rawText(shape)) + (chrome ? " with border and shadow" : ""));
            WebcamBubble style;
            style.shape = shape;
            style.hasBorder = chrome;
            style.hasShadow = chrome;
            WebcamPose pose;
            pose.rect = {{0.2, 0.25}, {0.5, 0.5}};
            pose.roundness = WebcamShapes::roundness(shape);
            pose.opacity = chrome ? 0.8 : 1;
            QImage fromPicture(output, QImage::Format_ARGB32_Premultiplied), flat;
            fromPicture.fill(QColor(200, 120, 40));
            flat = fromPicture.copy();
            {
                QPainter painter(&fromPicture);
                paintWebcamBubble(painter, picture, pose, style, output, 3.25);
            }
            {
                QPainter painter(&flat);
                paintWebcamBubble(painter, colour, pose, style, output, 3.25);
            }
            int differing = 0, changed = 0;
            for (int y = 0; y < output.height(); ++y)
                for (int x = 0; x < output.width(); ++x) {
                    const QRgb a = fromPicture.pixel(x, y), b = flat.pixel(x, y);
                    differing += a != b;
                    changed += b != qRgb(200, 120, 40);
                }
            EXPECT_GT(changed, 100 * 100);
            EXPECT_EQ(differing, 0);
        }
    }
}

struct BubbleCase {
    const char* name;
    std::function<void(WebcamBubble&, WebcamPose&, double&)> change;
};

QImage paintedBubble(const WebcamBubble& style, const WebcamPose& pose, double time) {
    QImage picture(16, 12, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 16, y * 20, 128));
    QImage target(320, 240, QImage::Format_ARGB32_Premultiplied);
    target.fill(QColor(30, 60, 90));
    QPainter painter(&target);
    paintWebcamBubble(painter, picture, pose, style, target.size(), time);
    return target;
}

// What the painter keeps between calls never shows through: each bubble drawn after
// another one on the same thread equals the same bubble drawn first on a new thread.
TEST(WebcamBubblePainterTest, ABubbleAfterAnotherEqualsItDrawnAfresh) {
    WebcamBubble style;
    style.shape = WebcamShape::cookie;
    style.hasBorder = true;
    style.hasShadow = true;
    WebcamPose pose;
    pose.rect = {{0.3, 0.25}, {0.35, 0.45}};
    pose.roundness = WebcamShapes::roundness(style.shape);
    double time = 1;
    const BubbleCase cases[] = {
        {"the same bubble again", [](WebcamBubble&, WebcamPose&, double&) {}},
        {"without shadow", [](WebcamBubble& s, WebcamPose&, double&) { s.hasShadow = false; }},
        {"without border", [](WebcamBubble& s, WebcamPose&, double&) { s.hasBorder = false; }},
        {"moved by a fraction of a pixel", [](WebcamBubble&, WebcamPose& p, double&) { p.rect.origin.x += 0.001; }},
        {"larger", [](WebcamBubble&, WebcamPose& p, double&) { p.rect.size.width += 0.05; }},
        {"rounder", [](WebcamBubble&, WebcamPose& p, double&) { p.roundness = 0.3; }},
        {"another shape",
         [](WebcamBubble& s, WebcamPose& p, double&) {
             s.shape = WebcamShape::flower;
             p.roundness = WebcamShapes::roundness(s.shape);
         }},
        {"the adaptive shape moved across",
         [](WebcamBubble& s, WebcamPose& p, double&) {
             s.shape = WebcamShape::adaptive;
             p.rect.origin.x = 0.6;
         }},
        {"the moving bubble later",
         [](WebcamBubble& s, WebcamPose& p, double& t) {
             s.shape = WebcamShape::bubble;
             p.roundness = WebcamShapes::roundness(s.shape);
             t += 0.4;
         }},
        {"mirrored and faded",
         [](WebcamBubble& s, WebcamPose& p, double&) {
             s.mirrors = !s.mirrors;
             p.opacity = 0.5;
         }},
    };
    for (const BubbleCase& change : cases) {
        SCOPED_TRACE(change.name);
        const QImage before = paintedBubble(style, pose, time);
        change.change(style, pose, time);
        const QImage warm = paintedBubble(style, pose, time);
        QImage fresh;
        std::thread([&] { fresh = paintedBubble(style, pose, time); }).join();
        EXPECT_TRUE(warm == fresh);
        if (std::string(change.name) != "the same bubble again") {
            EXPECT_FALSE(warm == before);
        }
    }
}

}  // namespace
}  // namespace mirovan
