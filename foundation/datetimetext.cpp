/*
 * Builds date and time text in one shared step, formatted(), which picks the picture and the
 * moment and runs the formatter it is given. The public functions differ only in that formatter,
 * the error text and the delivery: setOut fills a StrStoreW, copyToBuffer a fixed buffer. A
 * failure arrives as ordinary text in the result, with no separate signal to the caller.
 */
#include "foundation/datetimetext.h"

#include "foundation/datepicture.h"

#include <algorithm>

namespace {

constexpr std::size_t kMaxChars = 255;   // a result and its NUL fill 256 characters
constexpr char16_t kDateError[] = u"error getting date or in date format";
constexpr char16_t kTimeError[] = u"error getting time or in time format";

using PictureFormatter = bool (*)(std::u16string&, std::u16string_view, const SystemTime&, const DateNames&);

std::u16string formatted(PictureFormatter formatter, const char16_t* format, const SystemTime* time,
                         bool datePicture, const char16_t* error)
{
    const DateNames names = userDateNames();
    // The view may point into names, so names has to stay alive until the formatter has run.
    const std::u16string_view picture =
        format ? std::u16string_view(format) : datePicture ? names.longDatePicture : names.timePicture;
    std::u16string out;
    // An overlong result is replaced by the error text, not cut: 255 characters pass, 256 do not.
    if (!formatter(out, picture, time ? *time : localNow(), names) || out.size() > kMaxChars) return error;
    return out;
}

char16_t* copyToBuffer(const std::u16string& text, char16_t* buffer, int size)
{
    // This test also keeps size - 1 from going negative before the cast below.
    if (!buffer || size <= 0) return buffer;
    // One place is kept for the NUL: size 5 turns "12:30:00" into "12:3".
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    text.copy(buffer, n);
    buffer[n] = 0;
    return buffer;
}

void setOut(StrStoreW& out, const std::u16string& text)
{
    out.setStringAndStringLength(text.c_str(), static_cast<int>(text.size()));
}

} // namespace

StrStoreW& getDateString(StrStoreW& out, const char16_t* format, const SystemTime* time)
{
    setOut(out, formatted(formatDatePicture, format, time, true, kDateError));
    return out;
}

char16_t* getDateStringBuffer(const char16_t* format, char16_t* buffer, int size)
{
    return copyToBuffer(formatted(formatDatePicture, format, nullptr, true, kDateError), buffer, size);
}

StrStoreW& getTimeString(StrStoreW& out, const char16_t* format, const SystemTime* time)
{
    setOut(out, formatted(formatTimePicture, format, time, false, kTimeError));
    return out;
}

char16_t* getTimeStringBuffer(const char16_t* format, char16_t* buffer, int size)
{
    return copyToBuffer(formatted(formatTimePicture, format, nullptr, false, kTimeError), buffer, size);
}
