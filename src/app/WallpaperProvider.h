#pragma once

namespace mirovan {

// Stand-in until the desktop-wallpaper source is built.
class WallpaperProvider {};

}  // namespace mirovan
