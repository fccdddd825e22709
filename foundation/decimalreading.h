#pragma once
// The decimal floating-point reading of a value's text: leading white space,
// an optional sign, digits, an optional point and fraction and an optional
// exponent. Locale-free; 0.0 when the text holds no number. (The integer
// reading is StrStoreW::parseInteger.)

double readDecimalDouble(const char16_t* text, const char16_t** end = nullptr);
