#include "stage/canvas/PhoneSetupRow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "stage/canvas/PhoneSetupColors.h"
#include "ui/PlainLabel.h"
#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

const char* rowText(AndroidSetupStep step) {
    switch (step) {
    case AndroidSetupStep::plugIn: return "Plug in the phone";
    case AndroidSetupStep::enableDebugging: return "Turn on debugging";
    case AndroidSetupStep::allowComputer: return "Allow this computer";
    }
    return "";
}

}  // namespace

PhoneSetupRow::PhoneSetupRow(AndroidSetupStep step, QWidget* parent)
    : QWidget(parent), m_step(step), m_badge(new QLabel(this)), m_label(plainLabel(rowText(step), this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(12);
    m_badge->setFixedSize(28, 28);
    m_badge->setAlignment(Qt::AlignCenter);
    row->addWidget(m_badge);
    row->addWidget(m_label, 1);
    follow(AndroidSetupStep::plugIn);
}

void PhoneSetupRow::follow(std::optional<AndroidSetupStep> current) {
    const bool done = !current || m_step < *current;
    const bool isCurrent = current == m_step;
    if (done)
        m_badge->setPixmap(symbolPixmap("checkmark", 12, Qt::white, devicePixelRatioF()));
    else
        m_badge->setText(QString::number(static_cast<int>(m_step) + 1));
    const QString fill = done        ? kSetupDoneGreen.name()
                         : isCurrent ? QStringLiteral("palette(highlight)")
                                     : QStringLiteral("rgba(128,128,128,46)");
    const char* ink = done || isCurrent ? "white" : "palette(mid)";
    m_badge->setStyleSheet(QStringLiteral("border-radius: 14px; background: %1; color: %2; font-weight: 600;")
                               .arg(fill, QLatin1String(ink)));
    QFont font = m_label->font();
    font.setBold(isCurrent);
    m_label->setFont(font);
    m_label->setEnabled(isCurrent);
    m_isCurrent = isCurrent;
    update();
}

void PhoneSetupRow::paintEvent(QPaintEvent*) {
    if (!m_isCurrent)
        return;
    // The current step's row lies on the accent at a tenth, in a rounded rectangle: drawn
    // here, since the sidebar's own fill would cover a palette background.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor accent = palette().color(QPalette::Highlight);
    accent.setAlphaF(0.1f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawRoundedRect(QRectF(rect()), 10, 10);
}

bool PhoneSetupRow::showsCheck() const { return !m_badge->pixmap().isNull(); }

QString PhoneSetupRow::badgeText() const { return m_badge->text(); }

}  // namespace mirovan
