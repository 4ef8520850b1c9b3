/*
 * Joins names through Qt's locale data, which supplies the separators.
 */
#include "editor/model/ConjunctionList.h"

#include <QStringList>

namespace mirovan {

std::string conjunctionList(const std::vector<std::string>& names, const QLocale& locale) {
    QStringList list;
    for (const std::string& name : names)
        list.push_back(QString::fromStdString(name));
    // The country matters: US English puts a comma before "and".
    const QLocale writing = locale.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : locale;
    return writing.createSeparatedList(list).toStdString();
}

}  // namespace mirovan
