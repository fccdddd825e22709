#pragma once
// String lists handed to Qt's list controls.

#include "foundation/stringarraystorew.h"

#include <QStringList>

// Adds every entry's text to `strings`; flag 1 clears it first.
void copyToStrings(const StringArrayStoreW& list, QStringList& strings, unsigned flags);
