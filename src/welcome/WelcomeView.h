#pragma once

#include <QWidget>

namespace mirovan {

class AppModel;

// Stand-in for the welcome window's content until the welcome pages are built.
class WelcomeView : public QWidget {
public:
    explicit WelcomeView(AppModel& model, QWidget* parent = nullptr) : QWidget(parent), model(model) {}
    AppModel& model;
};

}  // namespace mirovan
