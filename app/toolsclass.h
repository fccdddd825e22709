/*
 * Holds four tool settings with their starting values and no logic of its own; the object cannot
 * be copied, so users share it by reference or pointer.
 */
#pragma once
// toolsclass: the tool settings ("Editor\Tools").

#include "foundation/strstorew.h"

#include <cstdint>

class toolsclass {
public:
    toolsclass() = default;
    toolsclass(const toolsclass&) = delete;
    toolsclass& operator=(const toolsclass&) = delete;

    int32_t defaultDragAndDropTool = 1;   // "DefaultDragAndDropTool"
    uint32_t toolFlags = 0x3fff0001;      // "Flags40"
    StrStoreW lastToolFile;               // "LastToolFile"
    StrStoreW lastValidateToolFile;       // "LastValidateToolFile"
};
