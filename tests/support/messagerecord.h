#pragma once
// A message record as the result intake makes one, with the fields the
// exports read.

#include "documents/msginfoclass.h"

inline msginfoclass* newMessageRecord(const char16_t* typeName, int line, int character, unsigned flags,
                                      const char16_t* path, const char16_t* text)
{
    auto* m = new msginfoclass;
    m->typeName.setString(typeName);
    m->line = line;
    m->character = character;
    m->messageFlags = flags;
    m->categoryPath.setString(path);
    m->text.setString(text);
    return m;
}
