#pragma once

#include <QWidget>

namespace mirovan {

class AppModel;

// Stand-in for the projects window's content until the library is built.
class LibraryView : public QWidget {
public:
    explicit LibraryView(AppModel& model, QWidget* parent = nullptr) : QWidget(parent), model(model) {}
    AppModel& model;
};

}  // namespace mirovan
