#pragma once
// TaskValue: an optional text of a message-box record, kept as a typed value
// (undefined, a string, an integer or a floating-point number) so that a
// record can take what a script computed. It holds only what the message box
// needs of a typed value.

#include "foundation/strstorew.h"

class TaskValue {
public:
    enum Type { Undefined = 0, String = 1, Integer = 2, Double = 3 };

    Type type() const { return kind; }
    // True for undefined, an empty string, the integer 0 and the number 0.0.
    bool isEmpty() const;
    // The value as text: a string as it stands, an integer in decimal, a
    // number with six decimals; empty when undefined.
    StrStoreW getText() const;

    void setString(const char16_t* text);   // null gives the empty string
    void setInt(int value);
    void setDouble(double value);
    void setUndefined();

private:
    Type kind = Undefined;
    StrStoreW text;
    int integer = 0;
    double number = 0.0;
};
