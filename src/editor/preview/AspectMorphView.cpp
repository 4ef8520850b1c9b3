/*
 * Shows a temporary picture made of two stacked children, the background and a phone layer, both
 * as large as the view. A graphics effect flattens them into one pixmap, rounds its corners and
 * applies the opacity, which an animation drives down to 0 before hiding the view. appear() can
 * interrupt that fade at any moment, and phoneFrame() places the phone anew on each repaint.
 */
#include "editor/preview/AspectMorphView.h"

#include <QGraphicsEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>

#include "ui/StageBackgroundView.h"

namespace mirovan {

// The phone picture over the background, stretched to its frame.
class AspectMorphView::PhoneLayer : public QWidget {
public:
    explicit PhoneLayer(AspectMorphView& morph) : QWidget(&morph), m_morph(morph) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const QRectF phone = m_morph.phoneFrame();
        // The empty frame also covers a missing phone picture, so m_phone can be dereferenced
        // below.
        if (phone.isEmpty())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(phone, m_morph.m_phone->image);
    }

private:
    AspectMorphView& m_morph;
};

// The whole view, background and phone as one, cut to the preview frame's rounded
// corners and faded out as one.
class AspectMorphView::Fade : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;

    void setOpacity(double opacity) {
        m_opacity = opacity;
        update();
    }
    double opacity() const { return m_opacity; }

protected:
    void draw(QPainter* painter) override {
        QPoint offset;
        // The source pixmap already holds the children, so the phone and background fade as one
        // and the background doesn't shine through the phone.
        const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        QPainterPath corners;
        corners.addRoundedRect(QRectF(offset, picture.deviceIndependentSize()), 20, 20);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setClipPath(corners);
        painter->setOpacity(m_opacity);
        painter->drawPixmap(offset, picture);
        painter->restore();
    }

private:
    double m_opacity = 1;
};

AspectMorphView::AspectMorphView(BackgroundPictureSource* pictures, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_background = new StageBackgroundView(pictures, this);
    // Made after the background, so it is stacked above it.
    m_phoneLayer = new PhoneLayer(*this);
    m_effect = new Fade(this);
    setGraphicsEffect(m_effect);
    m_fade = new QVariantAnimation(this);
    m_fade->setDuration(200);
    m_fade->setStartValue(1.0);
    m_fade->setEndValue(0.0);
    m_fade->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { m_effect->setOpacity(value.toDouble()); });
    connect(m_fade, &QVariantAnimation::finished, this, [this] { hide(); });
}

void AspectMorphView::setPictures(const Appearance& look, std::optional<MorphPhone> phone) {
    m_background->setLook(look);
    m_phone = std::move(phone);
    m_phoneLayer->update();
}

void AspectMorphView::setPhoneRect(std::optional<Rect> phoneRect) {
    m_phoneRect = phoneRect;
    m_phoneLayer->update();
}

QRectF AspectMorphView::phoneFrame() const {
    if (!m_phone || !m_phoneRect || m_phone->image.isNull())
        return {};
    const double W = width(), H = height();
    // The screen part of the picture takes the screen rectangle's height; the frame's
    // margins stand out above and below it, and the picture keeps its own aspect.
    const double ph = H * m_phoneRect->height() / std::max(0.01, 1 - 2 * m_phone->marginShare.height);
    const double pixelsHigh = m_phone->image.height() < 2 ? 1 : m_phone->image.height();
    const double pw = m_phone->image.width() * ph / pixelsHigh;
    const QPointF centre(W * m_phoneRect->midX(), H * m_phoneRect->midY());
    return {centre.x() - pw / 2, centre.y() - ph / 2, pw, ph};
}

void AspectMorphView::appear() {
    // Stopping midway doesn't emit finished, so the view isn't hidden; the opacity is set back
    // because the fade leaves it below 1.
    m_fade->stop();
    m_effect->setOpacity(1);
    show();
    update();
}

void AspectMorphView::fadeOut() {
    if (isHidden() || m_fade->state() == QAbstractAnimation::Running)
        return;
    m_fade->start();
}

bool AspectMorphView::isFading() const { return m_fade->state() == QAbstractAnimation::Running; }

// phoneFrame() measures in this view's coordinates and the layer paints with them unchanged, so
// both must share one origin and size.
void AspectMorphView::resizeEvent(QResizeEvent*) {
    m_background->setGeometry(rect());
    m_phoneLayer->setGeometry(rect());
}

}  // namespace mirovan
