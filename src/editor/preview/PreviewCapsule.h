#pragma once

#include <functional>

#include <QWidget>

class QLabel;
class QPushButton;

namespace mirovan {

// A dark capsule floating over the preview (black at 60 %), for the short status and
// tool rows that stay put while the picture is magnified.
class PreviewCapsule : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// White plain text on a capsule.
QLabel* capsuleLabel(QWidget* parent);
// A borderless text button on a capsule, white at `opacity`, that never takes focus.
QPushButton* capsuleButton(const QString& title, double opacity, std::function<void()> action, QWidget* parent);

}  // namespace mirovan
