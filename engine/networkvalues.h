#pragma once
// What the engine answers about the network for the whole process.

namespace NetworkValues {

// Whether HTTPS requests can be made: the HTTP library was built with TLS.
bool tlsAvailable();

} // namespace NetworkValues
