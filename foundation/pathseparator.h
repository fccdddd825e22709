#pragma once
// The separator of the folders in a file path.

inline constexpr char16_t kPathSep = u'/';
