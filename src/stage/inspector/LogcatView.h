#pragma once

#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

#include "device/viewer/DeviceViewerModel.h"
#include "platform/core/Signal.h"
#include "device/viewer/LogcatSource.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListView;
class QToolButton;

namespace mirovan {

class LogcatListModel;
class LogcatModel;

// The log window's content: the phone's log lines with a filter, the choice between the
// app on screen and the whole phone, Pause/Resume and Clear. The stream starts when the
// window shows and stops when it hides; new lines are shown at most 60 times a second.
class LogcatView : public QWidget {
public:
    LogcatView(LogcatModel& logcat, DeviceViewerModel& device, QWidget* parent = nullptr);
    ~LogcatView() override;

    LogcatModel& logcat;
    DeviceViewerModel& device;

    QString title() const;
    QString placeholderTitle() const;
    QString placeholderDescription() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildControls();
    void refresh();
    void showNewLines();
    void copySelection();

    LogcatSourceOf<DeviceViewerModel> m_source;
    LogcatListModel* m_rows = nullptr;
    QListView* m_list = nullptr;
    QButtonGroup* m_sourcePicker = nullptr;
    QToolButton* m_appOnScreen = nullptr;
    QToolButton* m_wholePhone = nullptr;
    QToolButton* m_pause = nullptr;
    QToolButton* m_clear = nullptr;
    QLineEdit* m_filter = nullptr;
    QWidget* m_placeholder = nullptr;
    QLabel* m_placeholderTitle = nullptr;
    QLabel* m_placeholderDescription = nullptr;
    QTimer m_frame;  // at most one pass over new lines per screen refresh
    std::int64_t m_newestShown = 0;
    std::vector<Connection> m_connections;
};

}  // namespace mirovan
