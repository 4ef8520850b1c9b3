#pragma once

#include <QWidget>

#include <string>

namespace mirovan {

// One key hint: what to press or do, then what it does, dimmed, in the caption font.
class ZoomHint : public QWidget {
public:
    ZoomHint(const std::string& keys, const std::string& action, QWidget* parent = nullptr);
};

}  // namespace mirovan
