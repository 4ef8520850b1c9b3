/*
 * Derives a message's type name from the index of the variant's held payload, so the cases follow
 * its declaration order.
 */
#include "device/apple/HIDMessage.h"

namespace mirovan {

std::string_view HIDMessage::messageType() const {
    switch (payload.index()) {
    case 0: return "IndigoDigitizerEvent";
    case 1: return "IndigoButtonEvent";
    default: return "IndigoKeyboardButtonEvent";
    }
}

}  // namespace mirovan
