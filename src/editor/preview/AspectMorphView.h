#pragma once

#include <optional>

#include <QWidget>

#include "editor/model/MorphPhone.h"
#include "model/look/Appearance.h"
#include "platform/core/Geometry.h"

class QVariantAnimation;

namespace mirovan {

class BackgroundPictureSource;
class StageBackgroundView;

// Stands in for the preview picture while the canvas changes shape: the stage background
// at the frame's changing size with the phone, drawn alone, at its place for the aspect
// the frame has now. It takes no clicks, comes at once and fades out.
class AspectMorphView : public QWidget {
public:
    // `pictures` gives the wallpaper and the look's own picture (none: neither shows).
    explicit AspectMorphView(BackgroundPictureSource* pictures, QWidget* parent = nullptr);

    // The look whose background fills the view, and the phone picture, which may be missing.
    void setPictures(const Appearance& look, std::optional<MorphPhone> phone);
    // The phone screen's place on the canvas, normalised; none leaves the background alone.
    void setPhoneRect(std::optional<Rect> phoneRect);
    const std::optional<MorphPhone>& phone() const { return m_phone; }
    // Where the phone picture is drawn, in the view's points; empty without one.
    QRectF phoneFrame() const;
    const StageBackgroundView& background() const { return *m_background; }

    void appear();
    void fadeOut();
    bool isFading() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class PhoneLayer;
    class Fade;

    StageBackgroundView* m_background = nullptr;
    PhoneLayer* m_phoneLayer = nullptr;
    Fade* m_effect = nullptr;
    std::optional<MorphPhone> m_phone;
    std::optional<Rect> m_phoneRect;
    QVariantAnimation* m_fade = nullptr;
};

}  // namespace mirovan
