#pragma once

#include <memory>
#include <mutex>
#include <optional>

#include <QImage>
#include <QRegion>

#include "media/scene/SceneFrame.h"
#include "media/scene/SceneLayers.h"
#include "media/scene/SharedFramePictures.h"

namespace mirovan {

// Draws one picture of the stage from a frame over its cached layers. Keeps the
// pictures that follow from the layers alone (the blurred background, the phone's
// shadow) so that consecutive frames reuse them; safe to use from several threads.
class SceneCompositor {
public:
    // Draws the frame into `target`, whose size is the output size. The target should be
    // premultiplied (8 or 16 bits per channel); the picture is opaque. With `phoneOnly`
    // only the framed phone is drawn, over a clear picture.
    void compose(const SceneFrame& frame, const SceneLayers& layers, const RecordingScene& scene, bool phoneOnly,
                 QImage& target) const;
    // Draws only the part `region` (output pixels) of the picture into `target`, leaving
    // the rest as it was: for a view that repaints what changed. A frame with motion
    // blur, a webcam bubble or a caption is drawn whole.
    void composePart(const SceneFrame& frame, const SceneLayers& layers, const RecordingScene& scene, QImage& target,
                     const QRegion& region) const;
    // What differs between the pictures of `previous` and `frame` at the output size:
    // while the camera rests and nothing but the pointers lies over the stage and the
    // phone, the phone's screen (only where its video changed, when that is known) and both
    // frames' pointers; otherwise the whole picture.
    static QRegion changedPart(const SceneFrame& frame, const SceneFrame& previous, const SceneLayers& layers,
                               const RecordingScene& scene, QSize output);

    // The size the phone's screen is drawn at in `frame` at the output size, in whole
    // pixels; none when the frame shows no phone. A video of that size is copied as it is.
    static std::optional<QSize> screenSize(const SceneFrame& frame, const SceneLayers& layers,
                                           const RecordingScene& scene, QSize output);

    // Halves a shrinking video first through `pictures`, which the compositors of other
    // views of the same frames share, so that each frame is read whole once for all of them.
    void shareFramePictures(std::shared_ptr<SharedFramePictures> pictures) { m_framePictures = std::move(pictures); }

    // The zoom blur's length and the directional blur's radius, in pixels, for a picture
    // `width` pixels wide; 0 when too small to draw.
    static double zoomBlurAmount(double zoomChange, double width);
    static double panBlurRadius(Point pan, double width);

private:
    struct BlurredBackground {
        qint64 source = 0;
        double sigma = 0;
        QImage image;
    };
    struct ShrunkVideo {
        qint64 source = 0;
        QImage image;
    };
    // The phone's shadow under its chrome, and its screen coverage, scaled to `k` output
    // pixels per chrome pixel, so that frames at an unchanged zoom only copy them.
    struct PlacedPhone {
        qint64 chrome = 0;
        PhoneShadow shadow;
        double phoneScale = 0;
        double k = 0;
        QImage picture;  // starts `padding` output pixels up and left of the chrome
        QImage coverage;  // alpha: where the screen is, over the chrome's extent
        int padding = 0;
        QRect screen;  // where the video goes, over the chrome's extent
        QRegion solidScreen;  // a few rectangles of the screen that its coverage covers whole
    };
    // Where the phone of one frame lands in the output, in whole pixels.
    struct PhonePlace {
        double k = 0;  // output pixels per chrome pixel
        QPoint chromeOrigin;
        QRect screen;  // where the video goes
    };

    // Whether the frame is drawn whole only, on an output `width` pixels wide: its motion
    // blur, webcam bubble and caption go over the finished picture.
    static bool drawsWhole(const SceneFrame& frame, double width);
    QImage blurredBackground(const SceneLayers& layers) const;
    // The frame's video ready for the screen: premultiplied, and shrunk once to the
    // screen's size when it is much larger, reusing the last shrink of the same picture.
    std::optional<QImage> screenVideo(const SceneFrame& frame, const std::optional<PhonePlace>& place) const;
    PlacedPhone placedPhone(const SceneLayers& layers, const PhonePlace& place) const;
    // Where `video` will be copied over whatever `canvas` holds beneath it, in output
    // pixels: nothing need be drawn there before it.
    QRegion hiddenByVideo(const SceneLayers& layers, const PhonePlace& place, const std::optional<QImage>& video,
                          const QImage& canvas) const;
    static std::optional<PhonePlace> phonePlace(const SceneFrame& frame, const SceneLayers& layers,
                                                const RecordingScene& scene, QSize output);
    // Draws the part `visible` of the picture (output pixels) into `band`, up to the
    // backdrop: everything but motion blur, webcam bubble and caption. `video` is the
    // frame's video, already scaled to the screen when it shrinks.
    void composeBand(const SceneFrame& frame, const SceneLayers& layers, const RecordingScene& scene, bool phoneOnly,
                     const std::optional<PhonePlace>& place, const std::optional<QImage>& video, QImage& band,
                     const QRect& visible, QSize output) const;
    // Draws the phone's part `visible` into `canvas`, whose top-left lies at `origin` in
    // the output.
    void paintPhone(QImage& canvas, QPoint origin, const QRect& visible, const PhonePlace& place,
                    const SceneLayers& layers, const std::optional<QImage>& video) const;
    void paintPhoneLayer(QPainter& painter, const SceneFrame& frame, const SceneLayers& layers,
                         const RecordingScene& scene, const PhonePlace& place, const std::optional<QImage>& video,
                         QSize output, const QRect& visible) const;

    mutable std::mutex m_cacheLock;
    mutable BlurredBackground m_background;
    mutable ShrunkVideo m_shrunkVideo;
    std::shared_ptr<SharedFramePictures> m_framePictures;
    mutable PlacedPhone m_placed;
};

}  // namespace mirovan
