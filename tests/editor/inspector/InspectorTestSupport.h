#pragma once

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "fakes/TestApplication.h"
#include "editor/model/EditorTestSupport.h"
#include "model/project/edit/SliceFixture.h"
#include "platform/core/ManualExecutor.h"
#include "ui/ChildrenOfType.h"

namespace mirovan::inspectortest {

using namespace editortest;

// An editor on a 60-second recording with one slice and nothing else; `open()` may be
// called again with other services.
class InspectorFixture : public ::testing::Test {
protected:
    void SetUp() override {
        apptest::ensureApplication();
        bundle.emplace(makeBundle(folder.path(), 60));
        open(EditorServices(main));
    }
    void TearDown() override {
        if (model)
            model->close();
    }
    void open(EditorServices services) {
        model = EditorModel::open(*bundle, std::move(services));
    }
    // Runs the queued view updates.
    static void settle() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    // Lets the history's 0.6 s coalescing window pass.
    void pause() { main.advance(std::chrono::milliseconds(700)); }
    size_t undoSteps() const { return model->history().undoStack.size(); }
    void change(const EditorModel::Change& change) {
        ProjectEdits edits = model->edits();
        change(edits);
        model->applyEdits(edits);
    }

    Folder folder;
    ManualExecutor main;
    std::optional<ProjectBundle> bundle;
    std::shared_ptr<EditorModel> model;
};

// The first child of `root` of that type whose text (or accessible name) is `text`.
template <class Widget>
Widget* findByText(QWidget* root, const QString& text) {
    for (Widget* widget : childrenOfType<Widget>(root)) {
        if (!widget->isVisibleTo(root))
            continue;
        if constexpr (requires { widget->text(); }) {
            if (widget->text() == text)
                return widget;
        }
        if (widget->accessibleName() == text)
            return widget;
    }
    return nullptr;
}

// Types as the keyboard would, one key event per character.
inline void type(QWidget* widget, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &release);
    }
}

inline void pressKey(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Replaces a line field's text by typing, as a user selecting all and typing would.
inline void retype(QLineEdit* field, const QString& text) {
    field->selectAll();
    type(field, text);
}

inline void loseFocus(QWidget* widget) {
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(widget, &out);
}

// Whether a label of `root` that is shown reads `text`.
inline bool showsText(QWidget* root, const QString& text) {
    for (QLabel* label : root->findChildren<QLabel*>())
        if (label->isVisibleTo(root) && label->text() == text)
            return true;
    return false;
}

inline QAbstractButton* button(QWidget* root, const QString& text) { return findByText<QAbstractButton>(root, text); }
inline QLabel* label(QWidget* root, const QString& text) { return findByText<QLabel>(root, text); }

}  // namespace mirovan::inspectortest
