/*
 * Cuts a media type out of its header text and fetches cookies through the engine's function
 * table.
 */
#include "documents/webresponsetexts.h"

#include "app/enginebinding.h"

std::u16string_view mediaTypeOf(std::u16string_view contentType)
{
    std::u16string_view type = contentType.substr(0, contentType.find(u';'));
    while (!type.empty() && (type.back() == u' ' || type.back() == u'\t')) type.remove_suffix(1);
    while (!type.empty() && (type.front() == u' ' || type.front() == u'\t')) type.remove_prefix(1);
    // Still a view into the caller's text, which must outlive it.
    return type;
}

std::u16string engineCookies(std::u16string_view address)
{
    if (!zorpDll.ZorpGetCookies || !zorpDll.ZorpFreeObject) return {};
    const std::u16string text(address);
    ZorpCookies* answer = zorpDll.ZorpGetCookies(text.c_str());
    if (!answer) return {};
    std::u16string cookies = answer->text ? answer->text : u"";
    // Freed only after the copy, since answer->text is read above.
    zorpDll.ZorpFreeObject(answer);
    return cookies;
}
