#pragma once

#include <QObject>
#include <vector>

namespace mirovan {

// Qt's findChild and findChildren tell types apart by their meta-objects, and our
// widget classes carry none of their own (the program does not use moc). For them,
// findChild<OurWidget*> answers with any child of the nearest Qt class. These look
// by the C++ type instead, in tree order.
template <class T>
std::vector<T*> childrenOfType(const QObject* root, Qt::FindChildOptions options = Qt::FindChildrenRecursively) {
    std::vector<T*> found;
    for (QObject* child : root->findChildren<QObject*>(options))
        if (auto* typed = dynamic_cast<T*>(child))
            found.push_back(typed);
    return found;
}

template <class T>
T* childOfType(const QObject* root, Qt::FindChildOptions options = Qt::FindChildrenRecursively) {
    for (QObject* child : root->findChildren<QObject*>(options))
        if (auto* typed = dynamic_cast<T*>(child))
            return typed;
    return nullptr;
}

}  // namespace mirovan
