#pragma once

#include <QAbstractButton>
#include <QVariantAnimation>

#include <functional>
#include <optional>

namespace mirovan {

// One choice of the frame picker: a preview in a rounded well, ringed and badged in the
// accent colour when chosen, and a one- or two-line caption under it.
class FrameGalleryTile : public QAbstractButton {
public:
    static constexpr int kWellHeight = 100;
    static constexpr int kPreviewHeight = 84;

    // Draws the preview into the 84-point high area it is given.
    using Preview = std::function<void(QPainter& painter, const QRectF& area)>;

    FrameGalleryTile(const QString& title, const std::optional<QString>& subtitle, Preview preview,
                     QWidget* parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    QString title() const { return m_title; }
    std::optional<QString> subtitle() const { return m_subtitle; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void hoverTo(double target);
    QFont subtitleFont() const;

    QString m_title;
    std::optional<QString> m_subtitle;
    Preview m_preview;
    bool m_selected = false;
    double m_hover = 0;  // 0 … 1, eased
    QVariantAnimation m_hoverAnimation;
};

}  // namespace mirovan
