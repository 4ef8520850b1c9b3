/*
 * Stacks a headline over two fixed hints, one for Android and one for iPhone, once in the
 * constructor; it holds no state and never changes afterwards.
 */
#include "stage/window/DevicePickerEmptyState.h"

#include <QLabel>
#include <QVBoxLayout>

#include "stage/window/DevicePickerHint.h"

namespace mirovan {

DevicePickerEmptyState::DevicePickerEmptyState(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 4);
    layout->setSpacing(10);
    auto* title = new QLabel(QStringLiteral("Connect a phone"), this);
    title->setTextFormat(Qt::PlainText);
    // Starts from the label's own font and changes just the weight, so family and size stay those
    // of the rest of the interface.
    QFont headline = title->font();
    headline.setWeight(QFont::DemiBold);
    title->setFont(headline);
    layout->addWidget(title);
    layout->addWidget(new DevicePickerHint(
        "smartphone", QStringLiteral("Android"),
        QStringLiteral("Plug in with a cable and turn on USB debugging in Developer options."), this));
    layout->addWidget(new DevicePickerHint("iphone", QStringLiteral("iPhone"),
                                           QStringLiteral("Plug in with a cable, unlock it and tap Trust."), this));
}

}  // namespace mirovan
