#pragma once

#include <QImage>
#include <QWidget>

#include "media/scene/paint/BackgroundPainter.h"
#include "model/look/Appearance.h"

class QVariantAnimation;

namespace mirovan {

class BackgroundPictureSource;

// The stage background a look describes (colour, gradient, motion, wallpaper or its own
// picture), filling the widget, drawn with the same painter and pictures as the
// renderers so that it matches what they draw. A new kind of background, or a picture
// arriving, fades in over the old one. It takes no clicks.
class StageBackgroundView : public QWidget {
public:
    // Without `pictures` the wallpaper and image kinds show the first gradient.
    explicit StageBackgroundView(BackgroundPictureSource* pictures, QWidget* parent = nullptr);

    void setLook(const Appearance& look);
    const Appearance& look() const { return m_look; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // What fades when it changes: the kind, the ambient base and whether a picture shows.
    struct Shown {
        BackgroundKind kind = BackgroundKind::gradient;
        RGBAColor ambientBase;
        bool hasWallpaper = false;
        bool hasCustomImage = false;
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    // What the last picture was drawn from; the same again is not drawn again.
    struct Drawn {
        Appearance look;
        QSize pixels;
        qint64 wallpaper = 0;
        qint64 customImage = 0;
        friend bool operator==(const Drawn&, const Drawn&) = default;
    };
    QImage render(const BackgroundPictures& pictures, const QSize& pixels, double scale) const;
    void redraw(const BackgroundPictures& pictures, const Drawn& drawn, double scale);

    BackgroundPictureSource* m_pictures;
    Appearance m_look;
    QImage m_picture;  // the last one drawn, at the widget's size
    Drawn m_drawn;
    Shown m_shown;
    QImage m_fadingFrom;
    double m_fade = 1;
    QVariantAnimation* m_fadeAnimation = nullptr;
};

}  // namespace mirovan
