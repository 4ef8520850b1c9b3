#pragma once

#include <vector>

#include <QWidget>

#include "platform/core/Signal.h"

class QPushButton;
class QSlider;

namespace mirovan {

class EditorModel;

// The toolbar over the ruler: split, zoom, mask, camera take and delete; the speed-up of
// idle pauses; the timeline zoom, zoom to selection, fit and the shortcuts list.
class TimelineHeader : public QWidget {
public:
    explicit TimelineHeader(EditorModel& editor, QWidget* parent = nullptr);

    // The pauses button's label for `pending` pauses still at normal speed.
    static QString pausesLabel(std::size_t pending);

    QPushButton* button(const QString& name) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    QPushButton* addButton(const QString& name, const QString& title, const QString& help);

    EditorModel& m_editor;
    QPushButton* m_pauses = nullptr;
    QPushButton* m_take = nullptr;
    QSlider* m_zoom = nullptr;
    std::vector<Connection> m_observers;
};

}  // namespace mirovan
