#pragma once
// The program's exception class: a UTF-16 message and the name of its class.
// Handlers catch Exception (and its subclasses) only; anything else passes.

#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(std::u16string message);
    explicit Exception(const char16_t* message);
    ~Exception() override;

    virtual const char16_t* className() const { return u"Exception"; }
    const std::u16string& message() const { return message_; }

    // "Class: message" in UTF-8, for logs and test output.
    const char* what() const noexcept override;

private:
    std::u16string message_;
    mutable std::string what_;
};

// Raised when a buffer or an array cannot be allocated; the message names the
// failing operation.
class EOutOfMemoryError : public Exception {
public:
    using Exception::Exception;
    const char16_t* className() const override { return u"EOutOfMemoryError"; }
};
