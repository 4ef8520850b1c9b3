/*
 * Builds a symbol column beside a text column in the constructor: the title on top, and under it a
 * smaller, fainter detail that wraps.
 */
#include "stage/window/DevicePickerHint.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/SymbolIcons.h"

namespace mirovan {

DevicePickerHint::DevicePickerHint(std::string_view symbol, const QString& title, const QString& detail,
                                   QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* icon = new QLabel(this);
    // The symbol is rendered here once, in the placeholder colour and pixel ratio the widget has
    // at this moment.
    icon->setPixmap(symbolPixmap(symbol, 14, palette().color(QPalette::PlaceholderText), devicePixelRatioF()));
    // Wider than the 14 pixel symbol and the same in every hint, so the texts of stacked hints
    // start at one left edge.
    icon->setFixedWidth(18);
    icon->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(icon, 0, Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setTextFormat(Qt::PlainText);
    column->addWidget(titleLabel);
    auto* detailLabel = new QLabel(detail, this);
    detailLabel->setTextFormat(Qt::PlainText);
    detailLabel->setWordWrap(true);
    QFont caption = detailLabel->font();
    caption.setPointSizeF(caption.pointSizeF() * 0.85);
    detailLabel->setFont(caption);
    detailLabel->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(detailLabel);
    layout->addLayout(column, 1);
}

}  // namespace mirovan
