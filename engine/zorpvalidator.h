#pragma once
// The validator engine's exported functions (libzorpvalidatorV140.so).
//
// Conventions of every call:
// - Handles are 32-bit signed integers; a negative value means no handle.
//   ZorpGetNewHandle(1) makes a configuration handle, ZorpGetNewHandle(2) a job
//   handle, ZorpRunJob returns a result handle; ZorpFreeHandle frees any of them.
// - Every value is addressed by a numeric id; results are 32-bit, negative on
//   failure. Flag words: a set takes (mask, 0 or 1); a get answers exactly 1 or 0
//   for a non-zero mask and the whole word for mask 0.
// - Texts are NUL-terminated UTF-16 (char16_t) both ways. A text returned from a
//   handle stays valid until that handle is freed (a job's source lines, 10000,
//   until its input is started afresh with 5003 = 0, a line is added or the
//   job runs again); global texts stay valid for the life of the library.
//   Null means "none" and ends a numbered sequence.
// - Window handles and functions travel as pointer-sized values (ZorpWindow);
//   0 means no owner window.
// - Every export is safe to call from several threads at once, and no exception
//   or fault of the engine crosses these functions: a failure is a negative
//   result or a null text.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define ZORP_EXPORT __attribute__((visibility("default")))

typedef int32_t ZorpH;        // configuration, job or result handle
typedef intptr_t ZorpWindow;  // owner window token, 0 = none

// The object ZorpGetCookies answers: the Cookie header text for an address.
// Freed only with ZorpFreeObject.
typedef struct ZorpCookies {
    const char16_t* text;
} ZorpCookies;

// Services the program registers with ZorpSetPointer (30002, 30003). Request 32
// of the spell-check service answers a text pointer, hence the pointer size.
typedef intptr_t (*ZorpSpellCheckService)(const char16_t* text, int32_t request);
typedef const char16_t* (*ZorpDictionaryNameService)(int32_t request, int32_t number);

// Handles
ZORP_EXPORT ZorpH ZorpGetNewHandle(int32_t kind);
ZORP_EXPORT int32_t ZorpFreeHandle(ZorpH handle, int32_t reserved);
ZORP_EXPORT int32_t ZorpFreeObject(void* object);
ZORP_EXPORT int32_t ZorpGetNumberOfHandles(void);
ZORP_EXPORT ZorpH ZorpRunJob(ZorpWindow owner, ZorpH configuration, ZorpH job, int32_t mode);

// Values on a handle
ZORP_EXPORT int32_t ZorpGetFlag(ZorpH handle, int32_t id, uint32_t mask);
ZORP_EXPORT int32_t ZorpSetFlag(ZorpH handle, int32_t id, uint32_t mask, int32_t value);
ZORP_EXPORT int32_t ZorpGetIntegerEZ(ZorpH handle, int32_t id);
ZORP_EXPORT int32_t ZorpSetInteger(ZorpH handle, int32_t id, int32_t value);
ZORP_EXPORT int32_t ZorpGetInteger2EZ(ZorpH handle, int32_t id, int32_t index);
ZORP_EXPORT int32_t ZorpSetInteger2(ZorpH handle, int32_t id, int32_t index, int32_t value);
ZORP_EXPORT int32_t ZorpGetInteger4EZW(ZorpH handle, int32_t id, const char16_t* key);
ZORP_EXPORT int32_t ZorpSetInteger4W(ZorpH handle, int32_t id, const char16_t* key, int32_t value);
ZORP_EXPORT int32_t ZorpGetInteger7EZ(ZorpH result, int32_t id, int32_t array, int32_t element);
ZORP_EXPORT const char16_t* ZorpGetStringW(ZorpH handle, int32_t id);
ZORP_EXPORT int32_t ZorpSetStringW(ZorpH handle, int32_t id, const char16_t* text);
ZORP_EXPORT const char16_t* ZorpGetString2W(ZorpH handle, int32_t id, int32_t index);
ZORP_EXPORT const char16_t* ZorpGetString4W(ZorpH result, int32_t id, int32_t array, int32_t element);
ZORP_EXPORT const char16_t* ZorpGetString8W(ZorpH result, int32_t id, const char16_t* key);

// Global values
ZORP_EXPORT int32_t ZorpGetFlag2(int32_t id, uint32_t mask);
ZORP_EXPORT int32_t ZorpSetFlag2(int32_t id, uint32_t mask, int32_t value);
ZORP_EXPORT int32_t ZorpGetInteger3(int32_t id, int32_t* out);
ZORP_EXPORT int32_t ZorpGetInteger3EZ(int32_t id);
ZORP_EXPORT int32_t ZorpSetInteger3(int32_t id, int32_t value);
ZORP_EXPORT int32_t ZorpGetInteger5W(int32_t id, const char16_t* key, int32_t* out);
ZORP_EXPORT int32_t ZorpGetInteger5EZW(int32_t id, const char16_t* key);
ZORP_EXPORT const char16_t* ZorpGetString3W(int32_t id);
ZORP_EXPORT int32_t ZorpSetString3W(int32_t id, const char16_t* text);
ZORP_EXPORT const char16_t* ZorpGetString5W(int32_t id, const char16_t* key);
ZORP_EXPORT const char16_t* ZorpGetString6W(int32_t id, int32_t number);
ZORP_EXPORT int32_t ZorpSetString7W(int32_t id, int32_t entry, const char16_t* text);
ZORP_EXPORT int32_t ZorpSetFlag6(int32_t id, int32_t entry, uint32_t mask, int32_t value);
ZORP_EXPORT int32_t ZorpSetPointer(int32_t id, void* function);

// Configuration
ZORP_EXPORT int32_t ZorpReadFromRegistry(ZorpH configuration, int32_t reserved);
ZORP_EXPORT int32_t ZorpWriteToRegistry(ZorpWindow owner, ZorpH configuration, int32_t reserved);
ZORP_EXPORT int32_t ZorpHTMLConfiguration(ZorpWindow owner, ZorpH configuration, int32_t command);

// Dialogs, help, cookies, spelling
ZORP_EXPORT int32_t ZorpDisplayMessage(ZorpWindow owner, int32_t id, int32_t value);
ZORP_EXPORT int32_t ZorpDisplayHelpW(ZorpWindow owner, int32_t id, const char16_t* text, int32_t flags);
ZORP_EXPORT int32_t ZorpDisplayHelp(ZorpWindow owner, int32_t id, int32_t number, int32_t reserved);
ZORP_EXPORT int32_t ZorpOpenConfigurationEditor(ZorpWindow owner, ZorpH configuration, int32_t mode);
ZORP_EXPORT int32_t ZorpOpenValidatorOptions(ZorpWindow owner, ZorpH configuration, int32_t page);
ZORP_EXPORT ZorpCookies* ZorpGetCookies(const char16_t* address);
ZORP_EXPORT int32_t ZorpSetCookie(const char16_t* cookie, const char16_t* address);
ZORP_EXPORT int32_t ZorpSpellCheckW(int32_t id);

// Present for the binding, not supported: each answers -1 (or null).
ZORP_EXPORT int32_t ZorpHandle(void);
ZORP_EXPORT int32_t ZorpGetInteger(ZorpH handle, int32_t id, int32_t* out);
ZORP_EXPORT int32_t ZorpGetInteger2(ZorpH handle, int32_t id, int32_t index, int32_t* out);
ZORP_EXPORT int32_t ZorpGetInteger4W(ZorpH handle, int32_t id, const char16_t* key, int32_t* out);
ZORP_EXPORT int32_t ZorpGetInteger6(int32_t id, int32_t number, int32_t* out);
ZORP_EXPORT int32_t ZorpGetInteger6EZ(int32_t id, int32_t number);
ZORP_EXPORT int32_t ZorpGetInteger7(ZorpH result, int32_t id, int32_t array, int32_t element, int32_t* out);
ZORP_EXPORT int32_t ZorpSetInteger6(int32_t id, int32_t number, int32_t value);
ZORP_EXPORT int32_t ZorpSetString2W(ZorpH handle, int32_t id, int32_t index, const char16_t* text);
ZORP_EXPORT int32_t ZorpSetString8W(ZorpH handle, int32_t id, const char16_t* key, const char16_t* text);
ZORP_EXPORT int32_t ZorpSpellCheck(int32_t id);
ZORP_EXPORT int32_t ZorpSpellCheck2(int32_t id);
ZORP_EXPORT int32_t ZorpSpellCheck2W(int32_t id);
ZORP_EXPORT int32_t ZorpSpellCheck3W(int32_t id);

#ifdef __cplusplus
}
#endif

// The 58 exports in the order a program binds them: X(name) once for each.
#define ZORP_ENGINE_EXPORTS(X)                                                                              \
    X(ZorpFreeHandle) X(ZorpFreeObject) X(ZorpHandle) X(ZorpDisplayMessage) X(ZorpDisplayHelpW)              \
    X(ZorpDisplayHelp) X(ZorpGetCookies) X(ZorpGetFlag) X(ZorpGetFlag2) X(ZorpGetInteger4W)                  \
    X(ZorpGetInteger4EZW) X(ZorpGetInteger5W) X(ZorpGetInteger5EZW) X(ZorpGetInteger) X(ZorpGetIntegerEZ)    \
    X(ZorpGetInteger2) X(ZorpGetInteger2EZ) X(ZorpGetInteger3) X(ZorpGetInteger3EZ) X(ZorpGetInteger6)       \
    X(ZorpGetInteger6EZ) X(ZorpGetInteger7) X(ZorpGetInteger7EZ) X(ZorpGetNewHandle)                         \
    X(ZorpGetNumberOfHandles) X(ZorpGetStringW) X(ZorpGetString2W) X(ZorpGetString3W) X(ZorpGetString4W)     \
    X(ZorpGetString5W) X(ZorpGetString6W) X(ZorpGetString8W) X(ZorpHTMLConfiguration)                        \
    X(ZorpOpenConfigurationEditor) X(ZorpOpenValidatorOptions) X(ZorpReadFromRegistry) X(ZorpRunJob)         \
    X(ZorpSetCookie) X(ZorpSetFlag) X(ZorpSetFlag2) X(ZorpSetFlag6) X(ZorpSetInteger) X(ZorpSetInteger2)     \
    X(ZorpSetInteger3) X(ZorpSetInteger4W) X(ZorpSetInteger6) X(ZorpSetPointer) X(ZorpSetStringW)            \
    X(ZorpSetString2W) X(ZorpSetString3W) X(ZorpSetString7W) X(ZorpSetString8W) X(ZorpSpellCheck)           \
    X(ZorpSpellCheck2) X(ZorpSpellCheckW) X(ZorpSpellCheck2W) X(ZorpSpellCheck3W) X(ZorpWriteToRegistry)
