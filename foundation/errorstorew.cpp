/*
 * Holds one error as a code and a text, and chains later errors by folding the held display form
 * into the new text. New errors go through setError, which applies the keep-first rule; addError
 * and addErrorFrom only prepare its text. hasError follows the code, being true exactly when these
 * methods leave a code other than 0.
 */
#include "foundation/errorstorew.h"

#include "foundation/numberformat.h"

namespace {

constexpr const char16_t* NoErrorText = u"(no error text)";

// Fills the conversions of `format` from the arguments in the order string1,
// number1, string2, number2: "%s" takes the next string, "%d", "%i", "%u",
// "%x" and "%c" the next number. A conversion with no argument left, and
// anything that is not a conversion, is copied as it stands.
std::u16string fillFormat(const char16_t* format, const char16_t* s1, int n1, const char16_t* s2, int n2)
{
    // A null string still takes up its "%s", which is then replaced by nothing.
    const char16_t* strings[2] = {s1 ? s1 : u"", s2 ? s2 : u""};
    const int numbers[2] = {n1, n2};
    int nextString = 0, nextNumber = 0;
    std::u16string out;
    for (const char16_t* p = format; *p; ++p) {
        if (*p != u'%') {
            out += *p;
            continue;
        }
        // At the end of the format this is the NUL, which falls through to the last branch and
        // leaves the "%" in place.
        char16_t conv = p[1];
        if (conv == u'%') {
            out += u'%';
            ++p;
        } else if ((conv == u's' || conv == u'S') && nextString < 2) {
            out += strings[nextString++];
            ++p;
        } else if ((conv == u'd' || conv == u'i' || conv == u'u' || conv == u'x' || conv == u'c') && nextNumber < 2) {
            int v = numbers[nextNumber++];
            if (conv == u'c') out += static_cast<char16_t>(v);
            else if (conv == u'u') out += formatUnsigned(static_cast<unsigned>(v));
            else if (conv == u'x') {
                static const char16_t digits[] = u"0123456789abcdef";
                std::u16string hex;
                // Unsigned, so the shifts bring in zeros and the loop ends; -1 comes out as
                // "ffffffff".
                unsigned u = static_cast<unsigned>(v);
                // Runs at least once, so 0 gives "0".
                do {
                    hex.insert(hex.begin(), digits[u & 15]);
                    u >>= 4;
                } while (u);
                out += hex;
            } else out += formatInt(v);
            ++p;
        } else {
            // Only the "%" is copied here; the next pass copies what follows, so "%5d" stays
            // "%5d".
            out += u'%';
        }
    }
    return out;
}

StrStoreW* copyOf(const StrStoreW* s)
{
    return s ? new StrStoreW(*s) : nullptr;
}

} // namespace

ErrorStoreW::ErrorStoreW(int flags) : flags(flags) {}

ErrorStoreW::ErrorStoreW(const ErrorStoreW& other)
    : code(other.code), flags(other.flags), hasError(other.code != 0), text(copyOf(other.text)),
      displayText(copyOf(other.displayText))
{
}

ErrorStoreW::~ErrorStoreW()
{
    delete text;
    delete displayText;
}

ErrorStoreW& ErrorStoreW::operator=(const ErrorStoreW& other)
{
    if (this == &other) return *this;
    // Both copies are made before anything is deleted, so an exception leaves this slot as it was.
    StrStoreW* newText = copyOf(other.text);
    StrStoreW* newDisplay = nullptr;
    try {
        newDisplay = copyOf(other.displayText);
    } catch (...) {
        delete newText;
        throw;
    }
    delete text;
    delete displayText;
    text = newText;
    displayText = newDisplay;
    flags = other.flags;
    code = other.code;
    hasError = code != 0;
    return *this;
}

bool ErrorStoreW::setError(int newCode, const char16_t* format, const char16_t* string1, const char16_t* string2,
                           int number1, int number2)
{
    // With the flag set, the first error stays until clear(); the call still returns true.
    if ((flags & KeepFirstError) && code != 0) return true;
    if (!text) text = new StrStoreW();
    code = newCode;
    hasError = newCode != 0;
    if (!string1 && !string2 && number1 == 0 && number2 == 0) {
        text->setString(format);
    } else {
        std::u16string filled = fillFormat(format ? format : u"", string1, number1, string2, number2);
        text->setStringAndStringLength(filled.c_str(), static_cast<int>(filled.size()));
    }
    return true;
}

bool ErrorStoreW::addError(int newCode, const char16_t* newText)
{
    if (!newText || !*newText) newText = NoErrorText;
    // Built apart from the held text, which setError then replaces. With 5 "disk full" held,
    // adding 7 "save failed" stores code 7 and "5: disk full; save failed".
    StrStoreW chained;
    if (hasError) {
        appendErrorText(chained);
        if (chained.length) chained.append(u"; ", 2);
    }
    chained.append(newText);
    // Passed without arguments, so a "%" inside the chained text is kept literally.
    return setError(newCode, chained.getText());
}

void ErrorStoreW::addErrorFrom(const ErrorStoreW& other)
{
    if (!other.hasError) return;
    addError(other.code, other.text && other.text->length ? other.text->getText() : NoErrorText);
}

void ErrorStoreW::clear()
{
    // Code 0 also lets a keep-first slot accept an error again. The flags and displayText stay, so
    // a reference from getErrorText() remains usable.
    code = 0;
    hasError = false;
    delete text;
    text = nullptr;
}

void ErrorStoreW::appendErrorText(StrStoreW& dest) const
{
    if (code >= 0) {
        StrStoreW number(code);
        dest.append(number);
        dest.append(u": ", 2);
    }
    dest.append(text && text->length ? text->getText() : NoErrorText);
}

StrStoreW& ErrorStoreW::getErrorText(StrStoreW& dest) const
{
    // Composed separately and written only when different, so an unchanged dest is not touched.
    StrStoreW display;
    appendErrorText(display);
    if (!(dest == display)) dest.setStringAndStringLength(display.getText(), static_cast<int>(display.length));
    return dest;
}

const StrStoreW& ErrorStoreW::getErrorText()
{
    if (!displayText) displayText = new StrStoreW();
    return getErrorText(*displayText);
}
