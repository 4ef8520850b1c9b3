/*
 * Lays out the header row once and fills it through `setContent`, which the constructor also uses.
 * Texts are written on each call, while the tile is redrawn only when the colour or symbol differs
 * from the pair kept in `m_color` and `m_systemImage`. `setDetail` touches a single label, which
 * suits a value that changes during a drag.
 */
#include "editor/inspector/InspectorHeader.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/InspectorStyle.h"
#include "ui/SymbolIcons.h"

namespace mirovan {

InspectorHeader::InspectorHeader(const std::string& title, const std::string& systemImage, const QColor& color,
                                 std::function<void()> onClose, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(10);

    m_tile = new QLabel(this);
    m_tile->setFixedSize(28, 28);
    m_tile->setAlignment(Qt::AlignCenter);
    row->addWidget(m_tile);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    m_title = plainLabel(QString(), this);
    QFont headline = m_title->font();
    headline.setBold(true);
    m_title->setFont(headline);
    m_detail = plainLabel(QString(), this);
    // Digits keep their width while a slider changes them, so the line does not shift.
    QFont digits = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    digits.setPointSizeF(captionFont().pointSizeF());
    m_detail->setFont(digits);
    setSecondaryStyle(m_detail);
    texts->addWidget(m_title);
    texts->addWidget(m_detail);
    row->addLayout(texts);
    row->addStretch(1);

    m_close = new QToolButton(this);
    m_close->setAutoRaise(true);
    // Faint, as tertiary text is: the close symbol must not outweigh the title.
    QColor tertiary = palette().color(QPalette::WindowText);
    tertiary.setAlphaF(0.3f);
    m_close->setIcon(QIcon(symbolPixmap("xmark.circle.fill", 15, tertiary, devicePixelRatioF())));
    m_close->setIconSize(QSize(15, 15));
    // If no symbol could be drawn the button would be blank, so a text cross takes its place.
    if (m_close->icon().isNull())
        m_close->setText(QStringLiteral("\u2715"));
    m_close->setToolTip(QStringLiteral("Done (Esc)"));
    // The connection owns the callback from here on. An empty function is allowed; a click then
    // does nothing.
    connect(m_close, &QToolButton::clicked, this, [onClose = std::move(onClose)] {
        if (onClose)
            onClose();
    });
    row->addWidget(m_close);

    // Comes last because it writes to the tile and both labels, which must exist by then. The
    // detail stays empty until the caller sets it.
    setContent(title, systemImage, color, {});
}

void InspectorHeader::setContent(const std::string& title, const std::string& systemImage, const QColor& color,
                           const std::string& detail) {
    m_title->setText(QString::fromStdString(title));
    setDetail(detail);
    // A default QColor is invalid, so the first call with a valid colour gets past this check and
    // draws the tile.
    if (color == m_color && systemImage == m_systemImage)
        return;
    m_color = color;
    m_systemImage = systemImage;
    QColor faded = color;
    faded.setAlphaF(0.16f);
    // HexArgb keeps the alpha in the colour's name; the default form drops it, and the tile would
    // come out in the full colour.
    m_tile->setStyleSheet(QStringLiteral("background: %1; border-radius: 7px;").arg(faded.name(QColor::HexArgb)));
    m_tile->setPixmap(symbolPixmap(systemImage, kSymbolSize, color, devicePixelRatioF()));
}

void InspectorHeader::setDetail(const std::string& detail) { m_detail->setText(QString::fromStdString(detail)); }

QString InspectorHeader::title() const { return m_title->text(); }
QString InspectorHeader::detail() const { return m_detail->text(); }

}  // namespace mirovan
