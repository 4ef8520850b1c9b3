#include "analysis/smartmask/SmartMaskFeatures.h"

#include <QImage>

#include <memory>

#include <opencv2/imgproc.hpp>

#include "analysis/smartmask/AnalysisError.h"
#include "analysis/smartmask/SmartMaskModels.h"

namespace mirovan {

namespace {

constexpr int kSide = SmartMaskFeatures::kInputSide;

// v × scale + offset per plane: scale = 1 / (255 × std), offset = −mean / std.
constexpr float kScale[3] = {0.017124753f, 0.017507002f, 0.017429193f};
constexpr float kOffset[3] = {-2.1179039f, -2.0357141f, -1.8044444f};

const FloatTensor& output(const NamedTensors& outputs, std::string_view name) {
    auto found = outputs.find(name);
    if (found == outputs.end())
        throw AnalysisError(AnalysisError::Code::missingValue);
    return found->second;
}

}  // namespace

FloatTensor SmartMaskFeatures::imageInput(const QImage& picture) {
    if (picture.isNull())
        throw AnalysisError(AnalysisError::Code::unsupported);
    // Both forms lie in memory as blue, green, red, alpha; premultiplied pixels without
    // their alpha are the picture over black. Any other form is converted once.
    QImage pixels = picture;
    if (pixels.format() != QImage::Format_RGB32 && pixels.format() != QImage::Format_ARGB32_Premultiplied)
        pixels = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (pixels.isNull())
        throw AnalysisError(AnalysisError::Code::unsupported);
    const cv::Mat source(pixels.height(), pixels.width(), CV_8UC4, const_cast<uchar*>(pixels.constBits()),
                         size_t(pixels.bytesPerLine()));
    // A picture read at the networks' size is used as it is; any other is stretched to
    // it in one resampling.
    cv::Mat square = source;
    if (source.cols != kSide || source.rows != kSide) {
        const bool shrinks = source.cols > kSide && source.rows > kSide;
        cv::resize(source, square, cv::Size(kSide, kSide), 0, 0, shrinks ? cv::INTER_AREA : cv::INTER_LINEAR);
    }
    // Red, green and blue planes, each normalised on its way out of the pixels into room
    // that every plane fills whole, so it is not cleared first.
    constexpr size_t plane = size_t(kSide) * kSide;
    std::shared_ptr<float[]> values(new float[3 * plane]);
    cv::Mat channels[4];
    cv::split(square, channels);  // blue, green, red, alpha
    for (int colour = 0; colour < 3; ++colour) {
        cv::Mat out(kSide, kSide, CV_32F, values.get() + size_t(colour) * plane);
        channels[2 - colour].convertTo(out, CV_32F, kScale[colour], kOffset[colour]);
    }
    const float* data = values.get();
    return FloatTensor({1, 3, kSide, kSide}, std::move(values), data, 3 * plane);
}

SmartMaskFeatures SmartMaskFeatures::encode(const QImage& picture, const SmartMaskModels& models, std::stop_token stop) {
    FloatTensor input = imageInput(picture);
    NamedInput inputs[] = {{"image", input}};
    NamedTensors outputs = models.encoder->run(inputs, stop);
    return {output(outputs, "vision_feat"), output(outputs, "vision_pos"), output(outputs, "feat_s0"),
            output(outputs, "feat_s1")};
}

}  // namespace mirovan
