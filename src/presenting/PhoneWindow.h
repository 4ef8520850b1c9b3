#pragma once

#include <QWidget>

#include <functional>

namespace mirovan {

// The borderless top-level window of the floating phone. Ctrl+W (and no other modifier)
// asks to close it, which ends floating.
class PhoneWindow : public QWidget {
public:
    PhoneWindow();

    std::function<void()> onCloseRequest;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace mirovan
