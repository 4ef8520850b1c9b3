#pragma once

#include <QWidget>

namespace mirovan {

// The orange "View Only" capsule with an eye: marks a phone that can be watched but not
// controlled (an iPhone on a cable), wherever the device views name it.
class ViewOnlyBadge : public QWidget {
public:
    explicit ViewOnlyBadge(QWidget* parent = nullptr);

    static QColor orange() { return QColor(255, 149, 0); }
    static QString text() { return QStringLiteral("View Only"); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace mirovan
