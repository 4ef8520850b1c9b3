/*
 * Edits the generic frame part of the look through two sliders and a row of colour swatches. A
 * control never changes its own display: it writes a changed look to the settings, and refresh()
 * later copies the look's values back into the controls. The corner slider is optional, so code
 * that uses it has to allow for null.
 */
#include "stage/inspector/FrameStyleSection.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>

#include "ui/ValueSlider.h"
#include "stage/inspector/SectionHost.h"

namespace mirovan {
namespace {

struct Finish {
    FrameFinish finish;
    const char* name;
    QColor color;
};

// The order here is the order of the swatches on screen. Buttons are stored by the enum's value
// instead, so a new finish needs an entry here and room in m_finishes.
const std::array<Finish, 4> kFinishes{{
    {FrameFinish::graphite, "Graphite", QColor::fromRgbF(0.25f, 0.25f, 0.25f)},
    {FrameFinish::silver, "Silver", QColor::fromRgbF(0.78f, 0.78f, 0.78f)},
    {FrameFinish::black, "Black", QColor::fromRgbF(0.06f, 0.06f, 0.06f)},
    {FrameFinish::sand, "Sand", QColor::fromRgbF(0.8f, 0.7f, 0.56f)},
}};

// Draws a 22 pixel swatch, with a ring only when `ring` is a valid colour. The disc's outline ends
// 2 pixels from the edge (2.25 less half of 0.5), just where the 2 pixel ring, centred 1 pixel in,
// begins.
QIcon finishIcon(const QColor& color, const QColor& ring) {
    QPixmap pixmap(22, 22);
    // A new pixmap holds undefined pixels, so it is cleared before the round shapes leave its
    // corners uncovered.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(128, 128, 128, 90), 0.5));
    painter.setBrush(color);
    painter.drawEllipse(QRectF(2.25, 2.25, 17.5, 17.5));
    if (ring.isValid()) {
        painter.setPen(QPen(ring, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(1, 1, 20, 20));
    }
    return QIcon(pixmap);
}

}  // namespace

FrameStyleSection::FrameStyleSection(AppearanceSettings& settings, bool showsCorners, QWidget* parent)
    : LookSectionPart(settings, parent) {
    auto* section = hostSection(this, "Frame Style");
    m_reset = sectionButton(section, "arrow.counterclockwise", QStringLiteral("Reset Frame Style"), false);
    connect(m_reset, &QToolButton::clicked, this, [this] { reset(); });
    section->addHeaderAccessory(m_reset);

    m_bezel = new ValueSlider(0, 16, section);
    m_bezel->onChange = [this](double bezel) { changeFrame([bezel](GenericFrameStyle& f) { f.bezel = bezel; }); };
    section->addRow("Bezel", m_bezel);
    // Without corners m_corners stays null, and refresh() skips it.
    if (showsCorners) {
        m_corners = new ValueSlider(0.04, 0.2, section);
        m_corners->onChange = [this](double corners) {
            changeFrame([corners](GenericFrameStyle& f) { f.cornerFraction = corners; });
        };
        section->addRow("Corners", m_corners);
    }
    auto* finishes = new QHBoxLayout;
    finishes->setSpacing(8);
    for (const Finish& finish : kFinishes) {
        auto* swatch = new QToolButton(section);
        swatch->setAutoRaise(true);
        swatch->setToolTip(QString::fromUtf8(finish.name));
        swatch->setAccessibleName(swatch->toolTip());
        swatch->setFocusPolicy(Qt::TabFocus);
        swatch->setIconSize(QSize(22, 22));
        // The click handler outlives this loop, so it takes a copy of the finish.
        const FrameFinish value = finish.finish;
        connect(swatch, &QToolButton::clicked, this,
                [this, value] { changeFrame([value](GenericFrameStyle& f) { f.finish = value; }); });
        finishes->addWidget(swatch);
        m_finishes[static_cast<std::size_t>(value)] = swatch;
    }
    finishes->addStretch(1);
    auto* finishRow = new QWidget(section);
    finishRow->setLayout(finishes);
    finishes->setContentsMargins(0, 0, 0, 0);
    section->addRow("Finish", finishRow);
    // Comes last because refresh() uses the reset button, the bezel slider and every swatch
    // without checking for null.
    followLook();
}

// Edits a copy of the whole look and stores it in one step, so the look's other parts are kept and
// observers never meet a half-made change.
void FrameStyleSection::changeFrame(const std::function<void(GenericFrameStyle&)>& edit) {
    Appearance changed = look();
    edit(changed.genericFrame);
    m_settings.setValue(std::move(changed));
}

// Replaces only the generic frame with its defaults; background, cues and the rest of the look
// stay.
void FrameStyleSection::reset() {
    change([](Appearance& a) { a.genericFrame = GenericFrameStyle{}; });
}

void FrameStyleSection::refresh() {
    const GenericFrameStyle& frame = look().genericFrame;
    m_reset->setEnabled(!(frame == GenericFrameStyle{}));
    m_bezel->setValue(frame.bezel);
    if (m_corners)
        m_corners->setValue(frame.cornerFraction);
    for (const Finish& finish : kFinishes) {
        QToolButton* swatch = m_finishes[static_cast<std::size_t>(finish.finish)];
        const bool chosen = finish.finish == frame.finish;
        // A default QColor is invalid, which tells finishIcon() to leave out the ring. The
        // highlight colour is read from the palette on each refresh.
        swatch->setIcon(finishIcon(finish.color, chosen ? palette().color(QPalette::Highlight) : QColor()));
        // The ring is only visible, so the choice is also given as text for assistive tools, and
        // cleared from the others.
        swatch->setAccessibleDescription(chosen ? QStringLiteral("selected") : QString());
    }
}

}  // namespace mirovan
