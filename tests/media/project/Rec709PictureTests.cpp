#include <gtest/gtest.h>

#include <QPainter>
#include <random>
#include <vector>

#include "media/project/FFmpegPointers.h"
#include "media/project/FramePlanes.h"
#include "media/project/Rec709Picture.h"
#include "media/project/VideoEncoding.h"
#include "media/scene/paint/Dither.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace mirovan {
namespace {

// Colour bars and a gradient, with odd-sized detail so that 2 x 2 blocks mix colours.
QImage testPicture(QImage::Format format) {
    QImage picture(64, 48, format);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, 64, 48);
    gradient.setColorAt(0, Qt::black);
    gradient.setColorAt(1, Qt::white);
    painter.fillRect(picture.rect(), gradient);
    const QColor bars[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan, Qt::magenta};
    for (int i = 0; i < 6; ++i)
        painter.fillRect(QRect(i * 9 + 3, 5, 9, 17), bars[i]);
    return picture;
}

FramePtr frameOf(AVPixelFormat format) {
    FramePtr frame = makeFrame();
    frame->format = format;
    frame->width = 64;
    frame->height = 48;
    EXPECT_EQ(av_frame_get_buffer(frame.get(), 0), 0);
    return frame;
}

// The peer: swscale with the Rec. 709 matrix, exact rounding and averaged chroma. Its
// 16-bit input path keeps fewer bits than ours, hence the wider slack in 10 bits.
FramePtr swscaleConversion(const QImage& picture, AVPixelFormat source, AVPixelFormat target) {
    FramePtr frame = frameOf(target);
    ScalerPtr scaler(sws_getContext(64, 48, source, 64, 48, target, SWS_AREA | SWS_ACCURATE_RND, nullptr, nullptr,
                                    nullptr));
    const int* rec709 = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(scaler.get(), rec709, 1, rec709, 0, 0, 1 << 16, 1 << 16);
    const uint8_t* planes[1] = {picture.constBits()};
    const int strides[1] = {static_cast<int>(picture.bytesPerLine())};
    sws_scale(scaler.get(), planes, strides, 0, 48, frame->data, frame->linesize);
    return frame;
}

int sample(const AVFrame& frame, int plane, int x, int y, bool wide) {
    const uint8_t* row = frame.data[plane] + y * frame.linesize[plane];
    return wide ? reinterpret_cast<const uint16_t*>(row)[x] : row[x];
}

TEST(Rec709PictureTest, MatchesSwscalesRec709Conversion) {
    struct Case { QImage::Format image; AVPixelFormat source; AVPixelFormat target; bool wide; int lumaSlack; };
    for (const Case& c : {Case{QImage::Format_ARGB32, AV_PIX_FMT_BGRA, AV_PIX_FMT_YUV420P, false, 1},
                          Case{QImage::Format_RGBA64, AV_PIX_FMT_RGBA64LE, AV_PIX_FMT_YUV420P10LE, true, 4}}) {
        const QImage picture = testPicture(c.image);
        FramePtr ours = frameOf(c.target);
        convertToRec709(picture, *ours);
        FramePtr theirs = swscaleConversion(picture, c.source, c.target);
        int worstLuma = 0, worstChroma = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                worstLuma = std::max(worstLuma, std::abs(sample(*ours, 0, x, y, c.wide) - sample(*theirs, 0, x, y, c.wide)));
        // Chroma away from the bars' edges, where the peer's filter reaches further than 2 x 2.
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x)
                for (int plane : {1, 2}) {
                    const bool flat = sample(*theirs, plane, x, y, c.wide) == sample(*theirs, plane, std::max(0, x - 1), y, c.wide);
                    if (flat)
                        worstChroma = std::max(worstChroma, std::abs(sample(*ours, plane, x, y, c.wide) -
                                                                     sample(*theirs, plane, x, y, c.wide)));
                }
        EXPECT_LE(worstLuma, c.lumaSlack) << c.wide;
        EXPECT_LE(worstChroma, c.lumaSlack + 1) << c.wide;
    }
}

TEST(Rec709PictureTest, EveryColumnGivesTheSameSamplesForTheSamePixels) {
    // 26 columns: the widest vector steps take the first 16, narrower ones the next 8 and
    // the plain loop the last 2. Columns 16-25 repeat columns 0-9, so each step's samples
    // are compared with another's for the same pixels, extremes included.
    constexpr int width = 26, height = 4, repeated = 10;
    QImage picture(width, height, QImage::Format_ARGB32);
    std::mt19937 random(7);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const auto channel = [&] { const int v = int(random() % 259); return v > 255 ? (v - 256) * 255 : v; };
            row[x] = x < 16 ? qRgb(channel(), channel(), channel()) : row[x - 16];
        }
    }
    FramePtr frame = makeFrame();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    ASSERT_EQ(av_frame_get_buffer(frame.get(), 0), 0);
    convertToRec709(picture, *frame);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < repeated; ++x)
            EXPECT_EQ(sample(*frame, 0, 16 + x, y, false), sample(*frame, 0, x, y, false)) << x << "," << y;
    for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < repeated / 2; ++x)
            for (int plane : {1, 2})
                EXPECT_EQ(sample(*frame, plane, 8 + x, y, false), sample(*frame, plane, x, y, false)) << plane << ":" << x;
}

// The dither is the one a pass of its own over the picture would add, and only 8-bit
// premultiplied pictures get it. 61 columns and 47 rows reach every vector step and the
// last lone row; 301 by 259 also run every step past the end of the noise's period, both
// ways. One half-transparent pixel stays undithered.
FramePtr frameSized(const QImage& picture, AVPixelFormat format = AV_PIX_FMT_YUV420P) {
    FramePtr frame = makeFrame();
    frame->format = format;
    frame->width = picture.width();
    frame->height = picture.height();
    EXPECT_EQ(av_frame_get_buffer(frame.get(), 0), 0);
    return frame;
}

TEST(Rec709PictureTest, DitheredConversionEqualsConvertingTheDitheredPicture) {
    for (const QSize size : {QSize(61, 47), QSize(301, 259)}) {
        QImage picture = testPicture(QImage::Format_ARGB32_Premultiplied)
                             .scaled(64 * size.width() / 61, 48 * size.height() / 47)
                             .copy(QRect(QPoint(), size));
        picture.setPixel(30, 20, qRgba(40, 40, 40, 128));
        const QImage original = picture;
        QImage dithered = picture;
        for (int y = 0; y < dithered.height(); ++y) {
            auto* row = reinterpret_cast<uint32_t*>(dithered.scanLine(y));
            ditherRow(row, row, dithered.width(), y);
        }
        FramePtr expected = frameSized(picture), ours = frameSized(picture), plain = frameSized(picture);
        convertToRec709(dithered, *expected);
        convertDitheredToRec709(picture, *ours);
        convertToRec709(picture, *plain);
        EXPECT_EQ(test::framePlanes(*ours), test::framePlanes(*expected)) << size.width();
        EXPECT_NE(test::framePlanes(*ours), test::framePlanes(*plain)) << size.width();
        EXPECT_EQ(picture, original);

        const QImage straight = picture.convertToFormat(QImage::Format_ARGB32);
        convertDitheredToRec709(straight, *ours);
        convertToRec709(straight, *plain);
        EXPECT_EQ(test::framePlanes(*ours), test::framePlanes(*plain)) << size.width();
    }
}

// A frame holding the conversion of the picture before, with only the changed part
// converted again, ends as the whole conversion of the picture after: parts whose edges
// cut 2 × 2 blocks and runs of vector columns, reach the odd last column and row, or
// cross the dither noise's period; in 8 and 10 bits.
TEST(Rec709PictureTest, ConvertingTheChangedPartLeavesTheFrameAsAWholeConversion) {
    const QSize size(301, 259);
    const QImage scaled = testPicture(QImage::Format_ARGB32_Premultiplied).scaled(320, 280).copy(QRect(QPoint(), size));
    const std::vector<QRegion> parts = {
        QRegion(1, 1, 3, 3),
        QRegion(17, 33, 90, 101),
        QRegion(250, 200, 51, 59),
        QRegion(240, 7, 33, 20),
        QRegion(0, 0, 301, 1) + QRegion(100, 258, 5, 1) + QRegion(31, 120, 2, 40),
    };
    for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGBA64_Premultiplied}) {
        const AVPixelFormat pixels =
            format == QImage::Format_ARGB32_Premultiplied ? AV_PIX_FMT_YUV420P : AV_PIX_FMT_YUV420P10LE;
        const QImage before = scaled.convertToFormat(format);
        for (const QRegion& part : parts) {
            QImage after = before;
            {
                QPainter painter(&after);
                painter.setClipRegion(part);
                painter.fillRect(after.rect(), QColor(200, 40, 90));
            }
            FramePtr frame = frameSized(before, pixels), expected = frameSized(after, pixels);
            convertDitheredToRec709(before, *frame);
            convertDitheredToRec709(after, *frame, part);
            convertDitheredToRec709(after, *expected);
            EXPECT_EQ(test::framePlanes(*frame), test::framePlanes(*expected)) << format << " " << part.boundingRect().x();
        }
    }
}

TEST(Rec709PictureTest, RefusesPicturesThatDoNotFitTheFrame) {
    FramePtr frame = frameOf(AV_PIX_FMT_YUV420P);
    EXPECT_THROW(convertToRec709(QImage(64, 48, QImage::Format_RGBA64), *frame), std::invalid_argument);
    EXPECT_THROW(convertToRec709(QImage(62, 48, QImage::Format_ARGB32), *frame), std::invalid_argument);
}

}  // namespace
}  // namespace mirovan
