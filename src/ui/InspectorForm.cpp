#include "ui/InspectorForm.h"

#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/InspectorStyle.h"

namespace mirovan {

InspectorStack::InspectorStack(QWidget* parent) : InspectorPart(parent) {
    m_stack = new QVBoxLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);
}

void InspectorStack::add(QWidget* widget) {
    m_stack->addWidget(widget);
    if (auto* part = dynamic_cast<InspectorPart*>(widget))
        m_parts.push_back(part);
}

void InspectorStack::refresh() {
    for (InspectorPart* part : m_parts)
        part->refresh();
}

InspectorSection::InspectorSection(const std::string& header, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(6);
    m_header = plainLabel(header, this);
    QFont bold = m_header->font();
    bold.setBold(true);
    m_header->setFont(bold);
    m_header->setVisible(!header.empty());
    m_headerRow = new QHBoxLayout;
    m_headerRow->setContentsMargins(0, 0, 0, 0);
    m_headerRow->addWidget(m_header, 1);
    column->addLayout(m_headerRow);

    auto* group = new QFrame(this);
    group->setFrameShape(QFrame::StyledPanel);
    m_rows = new QFormLayout(group);
    m_rows->setRowWrapPolicy(QFormLayout::DontWrapRows);
    m_rows->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    column->addWidget(group);

    m_footerArea = new QVBoxLayout;
    m_footerArea->setSpacing(8);
    column->addLayout(m_footerArea);
    m_footer = secondaryLabel({}, this);
    m_footer->setFont(captionFont());
    m_footer->hide();
    column->addWidget(m_footer);
}

void InspectorSection::addHeaderAccessory(QWidget* widget) {
    widget->setParent(this);
    m_headerRow->addWidget(widget, 0, Qt::AlignVCenter);
    m_header->show();
}

void InspectorSection::addRow(QWidget* widget) { m_rows->addRow(widget); }

void InspectorSection::addRow(const std::string& label, QWidget* widget) {
    m_rows->addRow(plainLabel(label, this), widget);
}

void InspectorSection::addRow(QLayout* layout) { m_rows->addRow(layout); }

void InspectorSection::setFooter(const std::string& text) {
    m_footer->setText(QString::fromStdString(text));
    m_footer->setVisible(!text.empty());
}

InspectorFormColumn::InspectorFormColumn(QWidget* parent) : QWidget(parent) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(4);
}

void InspectorFormColumn::addSection(QWidget* section) { m_column->addWidget(section); }

QWidget* inspectorDivider(QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

}  // namespace mirovan
