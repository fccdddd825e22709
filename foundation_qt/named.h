#pragma once
// Gives a new object its name (the name tests, the menu tree and the saved
// layouts find it by) and hands it back, for use where it is made.

#include <QObject>
#include <QString>

template <typename T>
T* named(T* object, const char* name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}
