#pragma once

#include <QWidget>

#include "platform/core/Signal.h"

class QLabel;

namespace mirovan {

class EditorModel;
struct ProjectEdits;

// The note at the top of an imported video's editor: how many zooms the import
// suggested from screen changes, or that zooms must be added by hand. It follows every
// edit; "Hide" puts it away until the editor is opened again (nothing is stored).
class ImportedVideoNotice : public QWidget {
public:
    explicit ImportedVideoNotice(EditorModel& editor, QWidget* parent = nullptr);

    static QString message(const ProjectEdits& edits);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EditorModel& m_editor;
    QLabel* m_message;
    Connection m_revisionWatch;
};

}  // namespace mirovan
