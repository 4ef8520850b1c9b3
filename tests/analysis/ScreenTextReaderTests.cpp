/*
 * Draws known labels into a picture, has readScreenText read them, and checks both the words and
 * where they were found. tabBarFrame hands back the labels with their boxes, which serve as the
 * expected answer. A second test makes sure that an empty picture gives no lines.
 */
#include "analysis/ScreenTextReader.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include "media/scene/GuiApplication.h"

namespace mirovan {
namespace {

using test::ensureGuiApplication;

struct DrawnLabel {
    QString text;
    QRect box;  // frame pixels
};

// A phone frame with a title and a tab bar of four labels, drawn at 1080 × 2400.
QImage tabBarFrame(std::vector<DrawnLabel>& labels) {
    // Qt needs a running GUI application before fonts can be used to draw text.
    ensureGuiApplication();
    QImage frame(1080, 2400, QImage::Format_RGB32);
    frame.fill(Qt::white);
    QPainter painter(&frame);
    QFont font("DejaVu Sans");
    font.setPixelSize(44);
    painter.setFont(font);
    painter.setPen(Qt::black);
    labels = {{"Groceries", QRect(60, 160, 600, 80)}};
    const QStringList tabs = {"Home", "Stats", "Added", "Profile"};
    // Four boxes of 270 pixels fill the width of 1080, so neighbouring labels share one row and
    // could be misread as a single line.
    for (int i = 0; i < tabs.size(); ++i)
        labels.push_back({tabs[i], QRect(i * 270, 2250, 270, 80)});
    for (const auto& label : labels)
        painter.drawText(label.box, Qt::AlignCenter, label.text);
    return frame;
}

TEST(ScreenTextReader, ReadsSeparateLabelsPlacedInScreenPixels) {
    std::vector<DrawnLabel> labels;
    const QImage frame = tabBarFrame(labels);
    // The screen is reported at half the frame's pixels: places scale with it.
    const auto lines = readScreenText(frame, {540, 1200});
    for (const auto& label : labels) {
        const auto found = std::find_if(lines.begin(), lines.end(),
                                        [&](const ReadTextLine& line) { return line.text == label.text.toStdString(); });
        // Stops the test here, since found is dereferenced next. The text must match whole, so
        // "Home Stats" read as one line fails.
        ASSERT_NE(found, lines.end()) << label.text.toStdString() << " was not read as a line of its own";
        // Doubling leads back to frame pixels: "Stats" is centred near 405,2290 in the frame and
        // should be reported near 202,1145.
        const Point center{found->bounds.midX() * 2, found->bounds.midY() * 2};
        EXPECT_TRUE(label.box.contains(QPoint(int(center.x), int(center.y))))
            << label.text.toStdString() << " read at " << center.x << "," << center.y;
    }
}

TEST(ScreenTextReader, APictureWithoutTextReadsNothing) {
    QImage blank(720, 1280, QImage::Format_RGB32);
    blank.fill(QColor(30, 30, 30));
    EXPECT_TRUE(readScreenText(blank, {720, 1280}).empty());
    // A null image has no pixels at all and must also give an empty list.
    EXPECT_TRUE(readScreenText(QImage(), {720, 1280}).empty());
}

}  // namespace
}  // namespace mirovan
