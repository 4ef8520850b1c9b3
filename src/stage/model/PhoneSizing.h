#pragma once

namespace mirovan {

// The Bigger, Smaller and Default Size commands of the phone, for the stage and for the
// floating phone alike.
class PhoneSizing {
public:
    virtual ~PhoneSizing() = default;
    virtual void makeBigger() = 0;
    virtual void makeSmaller() = 0;
    virtual void restoreDefaultSize() = 0;
};

}  // namespace mirovan
