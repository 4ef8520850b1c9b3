#pragma once

#include <string>
#include <string_view>

#include <QString>

#include "ui/InspectorForm.h"

class QToolButton;

namespace mirovan {

// Fills `host` with one section of the grouped form under `header`; the caller adds its rows.
InspectorSection* hostSection(QWidget* host, const std::string& header);

// A borderless symbol button of a section, reached by Tab; `title` is its text beside
// the symbol or, when not shown, its tooltip and its name for screen readers.
QToolButton* sectionButton(QWidget* parent, std::string_view symbol, const QString& title, bool showsTitle);

}  // namespace mirovan
