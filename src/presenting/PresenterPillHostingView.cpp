/*
 * Keeps the pill at its top left corner and reports the pill's own size, from which the panel is
 * sized.
 */
#include "presenting/PresenterPillHostingView.h"

#include "presenting/PresenterPill.h"

namespace mirovan {

PresenterPillHostingView::PresenterPillHostingView(PresenterPill* pill, QWidget* parent)
    : QWidget(parent), m_pill(pill) {
    setFocusPolicy(Qt::NoFocus);
    m_pill->setParent(this);
    m_pill->move(0, 0);
}

QSize PresenterPillHostingView::fittingSize() const { return m_pill->size(); }

}  // namespace mirovan
