/*
 * Shows one line of advice for the current state of mask picking, with a spinner while work runs
 * and a warning with a retry button after a failure. The wording comes from a function of the
 * picking state alone, apart from whether masks are being prepared. Each new state passes through
 * a single setter, which updates the text, the visible parts, the handling of clicks and the size
 * together.
 */
#include "editor/preview/MaskPickingHint.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <QTimer>

#include "ui/SymbolIcons.h"

namespace mirovan {
namespace {

// A turning arc: the selector is at work.
class Spinner : public QWidget {
public:
    explicit Spinner(QWidget* parent) : QWidget(parent) {
        setFixedSize(14, 14);
        auto* timer = new QTimer(this);
        timer->setInterval(50);
        connect(timer, &QTimer::timeout, this, [this] {
            // Twelve steps of 30 degrees at 50 ms make one turn in 0.6 s.
            m_angle = (m_angle + 30) % 360;
            update();
        });
        timer->start();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree, counterclockwise, so the minus sign turns the
        // arc clockwise. The inset keeps the 2-point pen from being cut off at the widget's edge.
        painter.drawArc(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), -m_angle * 16, 270 * 16);
    }

private:
    int m_angle = 0;
};

// The first `count` characters as the user sees them, or the whole text when shorter.
QString firstGraphemes(const QString& text, int count, bool* cut) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int seen = 0;
    qsizetype end = 0;
    while (finder.toNextBoundary() != -1) {
        ++seen;
        if (seen == count)
            end = finder.position();
    }
    *cut = seen > count + 1;
    // Counting whole graphemes never splits an emoji or accented letter. With `count` 31, a text
    // of 32 stays whole, as the ellipsis would save no room; 33 is cut to 31.
    return *cut ? text.left(end) : text;
}

std::string brushText(MaskPickingBrush brush) {
    switch (brush) {
    case MaskPickingBrush::pick: return "Looks right? Press Done";
    case MaskPickingBrush::add: return "Click or drag over what's missing";
    case MaskPickingBrush::remove: return "Click or drag over what to leave out";
    }
    return {};
}

}  // namespace

std::string MaskPickingHint::hintText(const MaskPicking& picking, bool isPreparing) {
    if (picking.mode == MaskPickingMode::text) {
        if (picking.isWorking)
            return "Reading the text\u2026";
        if (!picking.textTarget)
            return "Click a line of text, or drag over several";
        // More than 32 characters: the first 31 and an ellipsis.
        bool cut = false;
        const QString target = firstGraphemes(QString::fromStdString(*picking.textTarget), 31, &cut);
        return "\u201C" + target.toStdString() + (cut ? "\u2026" : "") + "\u201D \u00B7 Add picks another line";
    }
    // Work is tested before failure, so a retry replaces the old error message at once.
    if (picking.isWorking)
        return isPreparing ? "Preparing smart masks\u2026" : "Finding it\u2026";
    if (picking.failure)
        return *picking.failure;
    // Must come before the test for a missing selection: in a fix, selecting nothing is a valid
    // choice with a meaning of its own.
    if (picking.isFix) {
        if (!picking.selectsAnything())
            return std::string("Nothing selected: Hide turns the mask off from here to its ") +
                   (picking.hidesTowardStart ? "start" : "end");
        return picking.brush == MaskPickingBrush::pick ? "Fix it with Add or Remove, then Apply Fix"
                                                       : brushText(picking.brush);
    }
    if (!picking.selection)
        return "Click an object, or drag over an area";
    return brushText(picking.brush);
}

MaskPickingHint::MaskPickingHint(std::function<void()> retry, QWidget* parent) : PreviewCapsule(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 12, 6);
    row->setSpacing(6);
    m_spinner = new Spinner(this);
    row->addWidget(m_spinner);
    m_warning = new QLabel(this);
    m_warning->setPixmap(symbolIcon("exclamationmark.triangle.fill").pixmap(14, 14));
    row->addWidget(m_warning);
    m_text = capsuleLabel(this);
    row->addWidget(m_text);
    m_tryAgain = capsuleButton(QStringLiteral("Try Again"), 0.7, std::move(retry), this);
    row->addWidget(m_tryAgain);
}

void MaskPickingHint::setPicking(const MaskPicking& picking, bool isPreparing) {
    // Matches the order in `hintText`, so the warning and button don't show beside a progress
    // message.
    const bool failed = picking.failure.has_value() && !picking.isWorking;
    m_spinner->setVisible(picking.isWorking);
    m_warning->setVisible(failed);
    m_tryAgain->setVisible(failed);
    m_text->setText(QString::fromStdString(hintText(picking, isPreparing)));
    // Only the retry button needs the pointer; at other times clicks pass through to what lies
    // beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents, !failed);
    // Comes last, since the text and the visible parts decide the size.
    adjustSize();
}

QString MaskPickingHint::text() const { return m_text->text(); }

// Asks relative to the capsule, so the answer holds even while the capsule itself is hidden.
bool MaskPickingHint::showsSpinner() const { return m_spinner->isVisibleTo(this); }

}  // namespace mirovan
