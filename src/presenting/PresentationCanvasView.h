#pragma once

#include <QWidget>

namespace mirovan {

class AppModel;

// Stand-in for the presentation window's content until presenting is built.
class PresentationCanvasView : public QWidget {
public:
    explicit PresentationCanvasView(AppModel& model, QWidget* parent = nullptr)
        : QWidget(parent), model(model) {}
    AppModel& model;
};

}  // namespace mirovan
