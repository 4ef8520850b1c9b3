#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QWidget>

class QAbstractButton;
class QButtonGroup;

namespace mirovan {

// A row of segments of which at most one is chosen. A click tells `onChoose` with the
// segment's index; setChosen() from the model tells nobody (-1 chooses none).
class SegmentedPicker : public QWidget {
public:
    SegmentedPicker(const std::string& title, const std::vector<std::string>& segments, QWidget* parent = nullptr);

    int chosen() const;
    void setChosen(int index);
    QAbstractButton* segment(int index) const;
    int count() const;

    std::function<void(int)> onChoose;

private:
    QButtonGroup* m_group;
};

}  // namespace mirovan
