/*
 * Lays out a bold, slightly smaller title in the placeholder colour and, when a badge text is
 * given, a rounded label after it, all in the constructor.
 */
#include "stage/window/DevicePickerHeader.h"

#include <QHBoxLayout>
#include <QLabel>

namespace mirovan {

DevicePickerHeader::DevicePickerHeader(const QString& title, const QString& badge, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 4, 10, 2);
    layout->setSpacing(6);
    auto* titleLabel = new QLabel(title, this);
    // The text comes from the caller, and plain text keeps QLabel from reading any markup in it.
    titleLabel->setTextFormat(Qt::PlainText);
    QFont subheadline = titleLabel->font();
    subheadline.setWeight(QFont::DemiBold);
    subheadline.setPointSizeF(subheadline.pointSizeF() * 0.92);
    titleLabel->setFont(subheadline);
    titleLabel->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(titleLabel, 0, Qt::AlignVCenter);
    // An empty badge adds no label at all; otherwise its padding and background would still show
    // as a small blank capsule.
    if (!badge.isEmpty()) {
        auto* capsule = new QLabel(badge, this);
        capsule->setTextFormat(Qt::PlainText);
        QFont caption2 = capsule->font();
        caption2.setWeight(QFont::DemiBold);
        caption2.setPointSizeF(caption2.pointSizeF() * 0.8);
        capsule->setFont(caption2);
        capsule->setContentsMargins(5, 1, 5, 1);
        capsule->setStyleSheet(QStringLiteral("color: palette(placeholder-text); background: rgba(128, 128, 128, 0.18); "
                                              "border-radius: 7px;"));
        layout->addWidget(capsule, 0, Qt::AlignVCenter);
    }
    // Fixed both ways, so a layout keeps the header at its size hint and does not stretch it.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

}  // namespace mirovan
