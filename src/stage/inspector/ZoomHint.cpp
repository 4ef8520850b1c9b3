#include "stage/inspector/ZoomHint.h"

#include <QHBoxLayout>
#include <QLabel>

#include "ui/InspectorStyle.h"

namespace mirovan {

ZoomHint::ZoomHint(const std::string& keys, const std::string& action, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* keysLabel = plainLabel(keys, this);
    keysLabel->setWordWrap(false);
    QFont medium = captionFont();
    medium.setWeight(QFont::Medium);
    keysLabel->setFont(medium);
    auto* actionLabel = secondaryLabel(action, this);
    actionLabel->setFont(captionFont());
    actionLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The action takes all the width the keys leave, right-aligned: a stretch beside it
    // would take half of that and wrap a short action onto a second line.
    layout->addWidget(keysLabel, 0, Qt::AlignTop);
    layout->addWidget(actionLabel, 1, Qt::AlignTop);
}

}  // namespace mirovan
