#include "stage/canvas/PhoneSetupRow.h"

#include <QHBoxLayout>
#include <QLabel>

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
    // The current step's row is tinted with the accent at a tenth.
    setAutoFillBackground(isCurrent);
    QPalette tinted = palette();
    QColor accent = tinted.color(QPalette::Highlight);
    accent.setAlphaF(0.1f);
    tinted.setColor(QPalette::Window, accent);
    setPalette(tinted);
}

bool PhoneSetupRow::showsCheck() const { return !m_badge->pixmap().isNull(); }

QString PhoneSetupRow::badgeText() const { return m_badge->text(); }

}  // namespace mirovan
