#pragma once

#include <QString>

#include <functional>

#include "ui/PopoverRow.h"

namespace mirovan {

class ViewOnlyBadge;

// One Apple source in the device picker (the cabled iPhone, a simulator, iPhone
// Mirroring): the iPhone symbol, its name over its detail, the "View Only" badge on a
// source that can only be watched, a checkmark on the one shown and, for a running
// simulator, a power button that shuts it down. The row's padding takes no click; the
// power button runs `shutDown` instead of the row's action.
class IPhoneOptionRow : public PopoverRow {
public:
    IPhoneOptionRow(QString name, bool isConnected, QString detail, bool isViewOnly, std::function<void()> shutDown,
                    std::function<void()> action, QWidget* parent = nullptr);

    const QString& name() const { return m_name; }
    const QString& detail() const { return m_detail; }
    bool isConnected() const { return m_isConnected; }
    bool isViewOnly() const { return m_badge != nullptr; }
    ViewOnlyBadge* viewOnlyBadge() const { return m_badge; }
    // Null unless the row offers to shut its simulator down.
    QAbstractButton* shutDownButton() const { return m_shutDownButton; }

    QSize sizeHint() const override;

    static constexpr int shutDownSide = 22;

protected:
    void paintContent(QPainter& painter, const QRect& content, const Colors& colors) override;
    bool hitButton(const QPoint& position) const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The part of the row that runs `action`: inside the padding, before the power button.
    QRect actionRect() const;
    int textLeft() const;
    int detailTop() const;

    QString m_name;
    QString m_detail;
    bool m_isConnected;
    ViewOnlyBadge* m_badge = nullptr;
    QAbstractButton* m_shutDownButton = nullptr;
};

}  // namespace mirovan
