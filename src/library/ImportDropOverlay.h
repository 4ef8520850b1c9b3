#pragma once

#include <QWidget>

#include <optional>

namespace mirovan {

// What a window draws over its content while a file is dragged over it: a dashed accent
// frame 16 points in, a film tile, the title and an optional detail. It takes no mouse
// or drag events, so the drop reaches the window beneath.
class ImportDropOverlay : public QWidget {
public:
    ImportDropOverlay(QString title, std::optional<QString> detail, QWidget* parent = nullptr);

    static constexpr int kInset = 16;
    static constexpr int kRadius = 14;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The banner above the project grid saying that a phone's recording can be dropped in.
class ImportHintBanner : public QWidget {
public:
    explicit ImportHintBanner(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace mirovan
