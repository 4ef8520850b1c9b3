#pragma once

#include <QSize>
#include <QWidget>

namespace mirovan {

class PresenterPill;

// The presenter pill's panel content: the pill at its own size, nothing stretched. A
// click on it acts at once, though the panel is never active (the panel takes no focus,
// so the press reaches the button under it).
class PresenterPillHostingView : public QWidget {
public:
    // Takes `pill` as its child.
    explicit PresenterPillHostingView(PresenterPill* pill, QWidget* parent = nullptr);

    PresenterPill& pill() const { return *m_pill; }
    // The size the pill asks for now.
    QSize fittingSize() const;

private:
    PresenterPill* m_pill;
};

}  // namespace mirovan
