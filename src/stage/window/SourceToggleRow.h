#pragma once

#include <QAbstractButton>

#include <functional>
#include <string>

class QCheckBox;
class QLabel;

namespace mirovan {

// One row of the recording sources menu: a symbol, a title over one line of
// explanation, and a small switch. The whole row is clickable: a click anywhere on it
// flips the value as the switch does. The row holds no value of its own; it shows and
// writes the one it is bound to.
class SourceToggleRow : public QAbstractButton {
public:
    struct Binding {
        std::function<bool()> get;
        std::function<void(bool)> set;
    };

    SourceToggleRow(const QString& title, const QString& detail, std::string onImage, std::string offImage,
                    Binding isOn, QWidget* parent = nullptr);

    bool isOn() const { return m_isOn.get(); }
    bool isHovering() const { return m_isHovering; }
    QCheckBox& toggle() const { return *m_switch; }
    QLabel& titleLabel() const { return *m_title; }
    QLabel& detailLabel() const { return *m_detail; }
    // The symbol drawn now: the on image while on.
    const std::string& shownImage() const { return m_isOn.get() ? m_onImage : m_offImage; }
    // Follows the bound value.
    void refresh();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const std::string m_onImage;
    const std::string m_offImage;
    const Binding m_isOn;
    bool m_isHovering = false;
    QLabel* m_symbol;
    QLabel* m_title;
    QLabel* m_detail;
    QCheckBox* m_switch;
};

}  // namespace mirovan
