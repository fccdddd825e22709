/*
 * Stores the message and builds the UTF-8 form only when what() first asks for it.
 */
#include "foundation/exception.h"

#include "foundation/char16.h"

Exception::Exception(std::u16string message) : message_(std::move(message)) {}

Exception::Exception(const char16_t* message) : message_(message ? message : u"") {}

Exception::~Exception() = default;

const char* Exception::what() const noexcept
{
    // what() must not throw, so a failed conversion or allocation yields a fixed text.
    try {
        if (what_.empty()) what_ = toUtf8(className()) + ": " + toUtf8(message_);
        return what_.c_str();
    } catch (...) {
        return "Exception";
    }
}
