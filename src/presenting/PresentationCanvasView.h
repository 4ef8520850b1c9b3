#pragma once

#include <QWidget>

namespace mirovan {

class PresentationController;

// Stand-in for the presentation window's content until presenting is built.
class PresentationCanvasView : public QWidget {
public:
    explicit PresentationCanvasView(PresentationController& presentation, QWidget* parent = nullptr)
        : QWidget(parent), presentation(presentation) {}
    PresentationController& presentation;
};

}  // namespace mirovan
