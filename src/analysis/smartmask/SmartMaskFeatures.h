#pragma once

#include <stop_token>

#include "analysis/smartmask/FloatTensor.h"

class QImage;

namespace mirovan {

struct SmartMaskModels;

// The encoder's four feature maps of one frame, handed on unchanged to the other networks.
struct SmartMaskFeatures {
    // The side of the square picture the encoder takes.
    static constexpr int kInputSide = 1024;

    FloatTensor vision;    // "vision_feat"
    FloatTensor position;  // "vision_pos"
    FloatTensor s0;        // "feat_s0"
    FloatTensor s1;        // "feat_s1"

    // The encoder's input [1, 3, 1024, 1024]: the picture stretched to the square (over
    // black where it is translucent), red, green and blue planes with the ImageNet mean
    // and deviation taken out. Throws AnalysisError (unsupported) for a null picture.
    static FloatTensor imageInput(const QImage& picture);

    // Runs the encoder on the picture. Throws AnalysisError (missingValue) when an output
    // is missing, ModelError when the network fails, CancelledError on a stop.
    static SmartMaskFeatures encode(const QImage& picture, const SmartMaskModels& models, std::stop_token stop = {});
};

}  // namespace mirovan
