#include "editor/inspector/MaskMotionModeRow.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "ui/InspectorStyle.h"
#include "ui/SymbolIcons.h"

namespace mirovan {

MaskMotionTexts MaskMotionTexts::of(MaskMotionMode mode) {
    switch (mode) {
    case MaskMotionMode::stay:
        return {"Stay Put", "", "Stays exactly where you drew it.", "For: toolbars, a fixed sidebar", "pin"};
    case MaskMotionMode::content:
        return {"Follow Content", "Seconds", "Moves with the screen as it scrolls. Keeps its size.",
                "For: chat bubbles, email rows", "arrow.up.and.down.square"};
    case MaskMotionMode::shape:
        return {"Follow Shape", "1\u20132 min", "Finds the object and masks its exact outline, even as it changes.",
                "For: cards, avatars, photos, buttons", "person.crop.square"};
    case MaskMotionMode::text:
        return {"Follow Text", "", "Reads the text in the frame and hides it everywhere it appears.",
                "For: an email address, a phone number", "textformat"};
    }
    return {};
}

MaskMotionTile::MaskMotionTile(MaskMotionMode mode, QWidget* parent) : QLabel(parent) {
    setFixedSize(34, 28);
    setAlignment(Qt::AlignCenter);
    setStyleSheet(QStringLiteral("background: rgba(128, 128, 128, 40); border-radius: 6px;"));
    setPixmap(symbolPixmap(MaskMotionTexts::of(mode).symbol, 15, palette().color(QPalette::Highlight),
                           devicePixelRatioF()));
}

MaskMotionModeRow::MaskMotionModeRow(MaskMotionMode mode, bool isSelected, const std::optional<std::string>& note,
                                     std::function<void()> select, QWidget* parent)
    : QWidget(parent), m_mode(mode), m_selected(isSelected), m_select(std::move(select)) {
    const MaskMotionTexts texts = MaskMotionTexts::of(mode);
    setAccessibleName(QString::fromUtf8(texts.title));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    auto* radio = new QLabel(isSelected ? QStringLiteral("\u25C9") : QStringLiteral("\u25CB"), this);
    radio->setAlignment(Qt::AlignTop);
    radio->setContentsMargins(0, 6, 0, 0);
    row->addWidget(radio, 0, Qt::AlignTop);
    row->addWidget(new MaskMotionTile(mode, this), 0, Qt::AlignTop);

    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    auto* titleLine = new QHBoxLayout;
    titleLine->addWidget(plainLabel(std::string(texts.title), this), 1);
    if (*texts.timeHint) {
        QLabel* hint = secondaryLabel(texts.timeHint, this);
        hint->setFont(captionFont());
        titleLine->addWidget(hint);
    }
    words->addLayout(titleLine);
    QLabel* description = secondaryLabel(texts.description, this);
    description->setFont(captionFont());
    words->addWidget(description);
    QLabel* example = secondaryLabel(texts.example, this);
    example->setFont(captionFont());
    words->addWidget(example);
    if (note) {
        QLabel* noteLabel = secondaryLabel("\u2193 " + *note, this);
        noteLabel->setObjectName(QStringLiteral("note"));
        noteLabel->setFont(captionFont());
        words->addWidget(noteLabel);
    }
    row->addLayout(words, 1);
    setCursor(Qt::PointingHandCursor);
}

void MaskMotionModeRow::mouseReleaseEvent(QMouseEvent* event) {
    if (rect().contains(event->position().toPoint()) && m_select)
        m_select();
    QWidget::mouseReleaseEvent(event);
}

}  // namespace mirovan
