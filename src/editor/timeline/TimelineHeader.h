#pragma once

#include <optional>
#include <vector>

#include <QColor>

#include <QPointer>
#include <QWidget>

#include "platform/core/Signal.h"

class QPushButton;
class QSlider;

namespace mirovan {

class EditorModel;
class TakeRecordButton;

// The toolbar over the ruler: split, zoom, mask, camera take and delete; the speed-up of
// idle pauses; the timeline zoom, zoom to selection, fit and the shortcuts list.
class TimelineHeader : public QWidget {
public:
    explicit TimelineHeader(EditorModel& editor, QWidget* parent = nullptr);

    // The pauses button's label for `pending` pauses still at normal speed.
    static QString pausesLabel(std::size_t pending);

    QPushButton* button(const QString& name) const;
    // Whether the edit buttons show their titles beside their symbols; when the row is
    // too narrow for that they show the symbols alone.
    bool showsEditTitles() const { return m_showsEditTitles; }
    // The transport at the row's start, followed by a divider.
    void placeTransport(QWidget* transport);
    // The shortcuts popover while it is open.
    QWidget* shortcutsPopover() const { return m_shortcuts; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A button of the edit group, labelled by its symbol with or without its title.
    struct EditButton {
        QPushButton* button;
        QString title;
        QString symbol;
        // Drawn as the button's icon in this colour instead of a glyph of the text.
        std::optional<QColor> symbolColour = std::nullopt;
    };

    void refresh();
    // Opens the shortcuts popover at `button`, or closes it when it is open.
    void toggleShortcuts(QWidget* button);
    QPushButton* addButton(const QString& name, const QString& title, const QString& help);
    QPushButton* addEditButton(const QString& name, const QString& title, const QString& symbol, const QString& help);
    // Takes the take button's current title and symbol into the edit group.
    void labelTakeButton();
    void labelEditButtons(bool withTitles);
    // Shows the titled form of the edit group when the whole row fits the header's
    // width with it, else the symbols alone.
    void fitEditGroup();

    EditorModel& m_editor;
    std::vector<EditButton> m_editButtons;
    bool m_showsEditTitles = true;
    QPointer<QWidget> m_shortcuts;
    QPushButton* m_pauses = nullptr;
    QWidget* m_pausesDivider = nullptr;
    TakeRecordButton* m_take = nullptr;
    QSlider* m_zoom = nullptr;
    std::vector<Connection> m_observers;
};

}  // namespace mirovan
