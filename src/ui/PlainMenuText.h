#pragma once

#include <QString>

namespace mirovan {

// Qt takes a lone "&" in the text of a button, an action, a tab or a group box as the
// mark of a keyboard mnemonic: it is not drawn and the next character is underlined
// ("Reset Position & Size" would read "Reset Position _Size"). This text shows every "&"
// as itself.
inline QString plainMenuText(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

}  // namespace mirovan
