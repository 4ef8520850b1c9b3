#include "ui/SegmentedPicker.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

#include "ui/InspectorStyle.h"

namespace mirovan {

SegmentedPicker::SegmentedPicker(const std::string& title, const std::vector<std::string>& segments, QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(QString::fromStdString(title));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_group = new QButtonGroup(this);
    // Not exclusive, so that no segment is chosen when the value is none of them.
    m_group->setExclusive(false);
    for (size_t i = 0; i < segments.size(); ++i) {
        auto* button = new QPushButton(QString::fromStdString(segments[i]), this);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::TabFocus);
        narrowToTitle(button);
        m_group->addButton(button, int(i));
        row->addWidget(button, 1);
    }
    connect(m_group, &QButtonGroup::idClicked, this, [this](int index) {
        // Shows the choice at once; the next refresh shows what the model made of it.
        setChosen(index);
        if (onChoose)
            onChoose(index);
    });
}

int SegmentedPicker::chosen() const {
    for (QAbstractButton* button : m_group->buttons())
        if (button->isChecked())
            return m_group->id(button);
    return -1;
}

void SegmentedPicker::setChosen(int index) {
    for (QAbstractButton* button : m_group->buttons())
        button->setChecked(m_group->id(button) == index);
}

QAbstractButton* SegmentedPicker::segment(int index) const { return m_group->button(index); }

int SegmentedPicker::count() const { return int(m_group->buttons().size()); }

}  // namespace mirovan
