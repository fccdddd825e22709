#pragma once
// The program's file masks are written as on Windows, where "*.*" matches
// every file; Qt's name filters take "*.*" literally and pass over a file
// without a dot ("Makefile", "README"). Every mask handed to Qt goes through
// QtFileMask.

#include <QString>

// The mask as Qt's name filters read it: "*.*" becomes "*"; any other mask
// stays, trimmed.
QString QtFileMask(const QString& mask);
