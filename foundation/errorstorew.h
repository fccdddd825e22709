#pragma once
// ErrorStoreW: the error slot of an object (a code, 0 for none, its text and a
// keep-first-error flag); a later error is chained behind the held one.

#include "foundation/strstorew.h"

class ErrorStoreW {
public:
    static constexpr int KeepFirstError = 1;

    explicit ErrorStoreW(int flags = 0);
    ErrorStoreW(const ErrorStoreW& other);
    ~ErrorStoreW();
    ErrorStoreW& operator=(const ErrorStoreW& other);

    // Records an error. The format's conversions are filled, in order, from
    // string1, number1, string2 and number2; without arguments (both strings
    // null, both numbers 0) the format is stored as it stands. Only the
    // conversions given arguments are filled: a caller's text is never read as
    // a format beyond them.
    bool setError(int code, const char16_t* format, const char16_t* string1 = nullptr,
                  const char16_t* string2 = nullptr, int number1 = 0, int number2 = 0);
    // Records an error behind the one held: "held display form; text".
    bool addError(int code, const char16_t* text);
    void addErrorFrom(const ErrorStoreW& other);
    // Empties the slot (code 0, no text).
    void clear();

    // The display form: "code: text" ("text" alone for a negative code).
    void appendErrorText(StrStoreW& dest) const;
    StrStoreW& getErrorText(StrStoreW& dest) const;
    const StrStoreW& getErrorText();

    int code = 0;
    int flags = 0;
    bool hasError = false;
    StrStoreW* text = nullptr;         // owned; absent until an error is recorded
    StrStoreW* displayText = nullptr;  // owned; made on the first request
};
