#pragma once
// The program's UTF-16 text at the edge of Qt: both hold char16_t, so nothing
// is converted.

#include "foundation/strstorew.h"

#include <QString>

#include <string_view>

inline QString toQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

inline QString toQString(const StrStoreW& text)
{
    return toQString(text.view());
}

// The QString's characters; valid while the QString lives unchanged.
inline std::u16string_view viewOf(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}
