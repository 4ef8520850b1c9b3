/*
 * Inverts GNOME's enable-animations flag, so true means motion should be reduced.
 */
#include "ui/ReduceMotion.h"

#include "platform/qt/GnomeSettings.h"

namespace mirovan {

bool desktopReducesMotion() {
    return gnomeFlagSetting("org.gnome.desktop.interface", "enable-animations") == false;
}

}  // namespace mirovan
