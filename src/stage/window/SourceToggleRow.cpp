/*
 * Lays out a symbol, two lines of text and a check box as one clickable row over a Binding. The
 * value lives behind the binding: clicks only call its set(), and the row shows the result when
 * refresh() next reads get(). Whoever owns the value must therefore call refresh() after each
 * change.
 */
#include "stage/window/SourceToggleRow.h"

#include <QCheckBox>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

constexpr int kSymbolWidth = 20;
constexpr int kSymbolSide = 16;  // a 13-point medium symbol

// Labels only show: every click on them belongs to the row.
QLabel* shownOnly(QLabel* label) {
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

}  // namespace

SourceToggleRow::SourceToggleRow(const QString& title, const QString& detail, std::string onImage,
                                 std::string offImage, Binding isOn, QWidget* parent)
    : QAbstractButton(parent),
      m_onImage(std::move(onImage)),
      m_offImage(std::move(offImage)),
      m_isOn(std::move(isOn)),
      m_symbol(shownOnly(new QLabel(this))),
      m_title(shownOnly(new QLabel(title, this))),
      m_detail(shownOnly(new QLabel(detail, this))),
      m_switch(new QCheckBox(this)) {
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setText(title);
    setAccessibleName(title);
    m_switch->setAccessibleName(title);  // the switch's label is hidden, not missing
    // Keeps the check box from being a second tab stop inside the row.
    m_switch->setFocusPolicy(Qt::NoFocus);

    m_symbol->setFixedWidth(kSymbolWidth);
    m_symbol->setAlignment(Qt::AlignCenter);
    m_title->setTextFormat(Qt::PlainText);
    m_detail->setTextFormat(Qt::PlainText);
    // Shown whole: a font larger than the row was made for wraps the line.
    m_detail->setWordWrap(true);
    QFont caption = m_detail->font();
    // Scales the inherited size, so 13 points become 10 and larger fonts keep the proportion.
    caption.setPointSizeF(caption.pointSizeF() * 10.0 / 13.0);
    m_detail->setFont(caption);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 5, 10, 5);
    row->setSpacing(10);
    row->addWidget(m_symbol);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addWidget(m_title);
    texts->addWidget(m_detail);
    row->addLayout(texts, 1);
    row->addSpacing(12);
    row->addWidget(m_switch, 0, Qt::AlignVCenter);

    // Covers clicks on the row and its labels. The check box takes its own clicks and reports them
    // through toggled, so one click makes one write.
    connect(this, &QAbstractButton::clicked, this, [this] { m_isOn.set(!m_isOn.get()); });
    connect(m_switch, &QCheckBox::toggled, this, [this](bool on) { m_isOn.set(on); });
    refresh();
}

void SourceToggleRow::refresh() {
    const bool on = m_isOn.get();
    {
        // Without the blocker setChecked() would emit toggled and write the value back while it is
        // only being shown.
        const QSignalBlocker quiet(m_switch);
        m_switch->setChecked(on);
    }
    const QColor color = on ? palette().color(QPalette::Highlight) : palette().color(QPalette::PlaceholderText);
    m_symbol->setPixmap(symbolPixmap(shownImage(), kSymbolSide, color, devicePixelRatioF()));
    QPalette secondary = m_detail->palette();
    // Taken from the row's palette at each refresh, so the detail text picks up palette changes
    // then.
    secondary.setColor(QPalette::WindowText, palette().color(QPalette::PlaceholderText));
    m_detail->setPalette(secondary);
    update();
}

// Draws just the hover background; the labels and the check box are child widgets that paint
// themselves on top.
void SourceToggleRow::paintEvent(QPaintEvent*) {
    if (!m_isHovering)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette().color(QPalette::WindowText);
    fill.setAlphaF(0.06f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
}

void SourceToggleRow::enterEvent(QEnterEvent* event) {
    m_isHovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

// The repaint is needed to remove the background, since paintEvent() draws nothing once the flag
// is off.
void SourceToggleRow::leaveEvent(QEvent* event) {
    m_isHovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

}  // namespace mirovan
