/*
 * Small builders for the inspector's parts: one puts a single titled section into a host widget,
 * the other makes a flat icon button.
 */
#include "stage/inspector/SectionHost.h"

#include <QToolButton>
#include <QVBoxLayout>

#include "ui/SymbolIcons.h"

namespace mirovan {

// The host must not have a layout yet, as a widget can hold only one top-level layout.
InspectorSection* hostSection(QWidget* host, const std::string& header) {
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* section = new InspectorSection(header, host);
    layout->addWidget(section);
    return section;
}

QToolButton* sectionButton(QWidget* parent, std::string_view symbol, const QString& title, bool showsTitle) {
    auto* button = new QToolButton(parent);
    button->setIcon(symbolIcon(symbol));
    button->setAutoRaise(true);
    // TabFocus leaves out mouse clicks, so pressing the button doesn't take the focus from a field
    // being edited.
    button->setFocusPolicy(Qt::TabFocus);
    if (showsTitle) {
        button->setText(title);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    } else {
        button->setToolTip(title);
        button->setAccessibleName(title);
    }
    return button;
}

}  // namespace mirovan
