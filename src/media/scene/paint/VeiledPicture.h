#pragma once

#include <QImage>

namespace mirovan {

// The live picture as a new connection reveals it: blurred by `blur` pixels of the
// picture at `size` and darkened by `cover` (0…1). The blur is worked on a small copy,
// which is what comes back for the compositor to enlarge; without a blur the picture is
// shrunk to `size` at most.
QImage veiledPicture(const QImage& video, QSize size, double blur, double cover);

}  // namespace mirovan
