#pragma once
// The objects ZorpGetCookies hands out: each holds its own copy of a Cookie
// header text until ZorpFreeObject frees it. Only objects made here are freed;
// any other pointer is refused.

#include "engine/zorpvalidator.h"

#include <string>

ZorpCookies* newCookieObject(std::u16string text);
// False when `object` is not a live cookie object.
bool freeCookieObject(void* object);
