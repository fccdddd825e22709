#pragma once
// The engine's message export of a result as lines.

#include <cstdint>

class fileinfoclass;
class FileStoreW;

// Mode 1 clears the store and fills it with the result's export lines (12005
// from index 0 until the engine gives no text); other modes read nothing.
// 0; -2 for a negative handle; -1 without a store.
int readJobOutputLines(fileinfoclass* record, FileStoreW* store, int32_t resultHandle, int mode);
