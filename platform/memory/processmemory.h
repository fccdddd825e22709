#pragma once
// How the process's allocator keeps memory. A batch run holds a few large
// texts for a moment (a downloaded page, its decoded text and lines, the
// engine's copy of them) among many small records that live until the run
// ends; left to itself the allocator keeps the freed large blocks, and the
// holes they leave between the records, for the rest of the process.

namespace ProcessMemory {

// Called first thing in main(): large blocks get mappings of their own,
// which go back to the system when freed.
void configureAllocator();

} // namespace ProcessMemory
