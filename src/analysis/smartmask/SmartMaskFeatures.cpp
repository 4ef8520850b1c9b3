#include "analysis/smartmask/SmartMaskFeatures.h"

#include <QImage>

#include "analysis/smartmask/AnalysisError.h"
#include "analysis/smartmask/SmartMaskModels.h"

namespace mirovan {

namespace {

constexpr int kSide = 1024;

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
    // Premultiplied pixels without their alpha are the picture over black.
    QImage square = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                        .scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (square.isNull())
        throw AnalysisError(AnalysisError::Code::unsupported);
    constexpr size_t plane = size_t(kSide) * kSide;
    std::vector<float> values(3 * plane);
    for (int y = 0; y < kSide; ++y) {
        const uchar* row = square.constScanLine(y);
        float* red = values.data() + size_t(y) * kSide;
        float* green = red + plane;
        float* blue = green + plane;
        // Little-endian ARGB32 words lie in memory as blue, green, red, alpha.
        for (int x = 0; x < kSide; ++x) {
            const uchar* pixel = row + 4 * x;
            red[x] = float(pixel[2]) * kScale[0] + kOffset[0];
            green[x] = float(pixel[1]) * kScale[1] + kOffset[1];
            blue[x] = float(pixel[0]) * kScale[2] + kOffset[2];
        }
    }
    return FloatTensor({1, 3, kSide, kSide}, std::move(values));
}

SmartMaskFeatures SmartMaskFeatures::encode(const QImage& picture, const SmartMaskModels& models, std::stop_token stop) {
    FloatTensor input = imageInput(picture);
    NamedInput inputs[] = {{"image", input}};
    NamedTensors outputs = models.encoder->run(inputs, stop);
    return {output(outputs, "vision_feat"), output(outputs, "vision_pos"), output(outputs, "feat_s0"),
            output(outputs, "feat_s1")};
}

}  // namespace mirovan
