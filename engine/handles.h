#pragma once
// The process-wide table of handles. Objects are shared, so a handle freed by
// one thread stays usable by a call another thread is making on it.

#include "engine/engineobject.h"

#include <cstdint>
#include <memory>

namespace Handles {

// A new handle (>= 0) for the object; -1 when the table is full.
int32_t add(std::shared_ptr<EngineObject> object);

// The object of a handle, or null for an unknown or negative handle.
std::shared_ptr<EngineObject> find(int32_t handle);

// Removes the handle; false when it was unknown.
bool remove(int32_t handle);
// Removes the handle only while it names `object` (another caller may have
// freed it already); false otherwise.
bool remove(int32_t handle, const std::shared_ptr<EngineObject>& object);

int32_t count();

} // namespace Handles
