#pragma once

#include <string>

#include <QFont>
#include <QString>

class QAbstractButton;
class QLabel;
class QWidget;

namespace mirovan {

// The inspector's text styles. Every label shows plain text: names and sentences from
// documents are never read as markup.

QFont captionFont();
// A wrapping label of plain text.
QLabel* plainLabel(const QString& text, QWidget* parent = nullptr);
QLabel* plainLabel(const std::string& text, QWidget* parent = nullptr);
QLabel* secondaryLabel(const std::string& text, QWidget* parent = nullptr);
void setSecondaryStyle(QLabel* label);
// Orange, with a warning triangle: what about following needs the user's eye.
QWidget* warningLabel(const std::string& text, QWidget* parent = nullptr);
// The caption font in red: an inline error.
QLabel* errorLabel(const std::string& text, QWidget* parent = nullptr);
// A destructive button draws its title in red.
void setDestructive(QAbstractButton* button);
// A prominent button is the default-looking one of its row; on a toolbar, the accent-filled
// one.
void setProminent(QAbstractButton* button);
// A push button is at least 80 px wide; this one narrows to its title instead, so that a
// row of several fits the inspector's column.
void narrowToTitle(QAbstractButton* button);
// Marks a button as chosen among its presets (the accent tint).
void setTinted(QAbstractButton* button, bool tinted);

// Controls take focus by Tab only, so a click leaves the keyboard with the editor's
// single-key map; text fields keep taking focus by click.
void keepFocusOffClicks(QWidget* root);

}  // namespace mirovan
