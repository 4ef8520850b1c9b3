#pragma once

#include <string>
#include <vector>

#include <QWidget>

class QFormLayout;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace mirovan {

// A piece of the inspector that shows values of the editor model: it builds its
// controls once and refresh() sets them from the model again, so a control being
// dragged or typed in is never rebuilt under the pointer.
class InspectorPart : public QWidget {
public:
    using QWidget::QWidget;
    virtual void refresh() {}
    // Called once the part is on screen (a new caption's field takes focus here).
    virtual void didAppear() {}
};

// A vertical stack whose parts are refreshed in order with it.
class InspectorStack : public InspectorPart {
public:
    explicit InspectorStack(QWidget* parent = nullptr);
    // Adds a widget; a part among them is refreshed with the stack.
    void add(QWidget* widget);
    void refresh() override;
    QVBoxLayout* stackLayout() const { return m_stack; }

private:
    QVBoxLayout* m_stack;
    std::vector<InspectorPart*> m_parts;
};

// One section of a grouped form: a header, rows, and a footer under them.
class InspectorSection : public QWidget {
public:
    explicit InspectorSection(const std::string& header = {}, QWidget* parent = nullptr);

    // A control at the trailing end of the header line, outside the group (a section's menu).
    void addHeaderAccessory(QWidget* widget);
    // A control on a row of its own.
    void addRow(QWidget* widget);
    // A control with its label at the leading side.
    void addRow(const std::string& label, QWidget* widget);
    void addRow(QLayout* layout);
    // The footer text in the secondary style; empty hides it.
    void setFooter(const std::string& text);
    QLabel* footer() const { return m_footer; }
    // Widgets under the rows, above the footer text.
    QVBoxLayout* footerArea() const { return m_footerArea; }
    QLabel* header() const { return m_header; }

private:
    QLabel* m_header;
    QHBoxLayout* m_headerRow;
    QFormLayout* m_rows;
    QVBoxLayout* m_footerArea;
    QLabel* m_footer;
};

// A vertical column of sections, as a grouped form.
class InspectorFormColumn : public QWidget {
public:
    explicit InspectorFormColumn(QWidget* parent = nullptr);
    void addSection(QWidget* section);
    QVBoxLayout* layout() const { return m_column; }

private:
    QVBoxLayout* m_column;
};

// A line across the inspector, under a header.
QWidget* inspectorDivider(QWidget* parent = nullptr);

}  // namespace mirovan
