#pragma once

#include <optional>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

namespace mirovan::apptest {

// Where another program draws a label, for clicking it as a user would: the centre of
// the place in `picture` (inside `within`, or anywhere) whose dark pixels best match the
// label drawn dark on light in this process's application font, the font the program's
// buttons and menus use too. Nothing when no place matches well.
std::optional<QPoint> findLabel(const QImage& picture, const QString& label, const QRect& within = {});

}  // namespace mirovan::apptest
