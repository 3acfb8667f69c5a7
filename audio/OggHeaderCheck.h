#pragma once

#include <cstddef>

// Whether the bytes are whole, intact Ogg pages from the first byte to the last (each
// page's checksum holds) and the first stream starts with three well-formed Vorbis
// headers. stb_vorbis trusts the lengths inside its headers: a damaged comment header
// makes it free pointers it never set. So a file goes to it only after this check.
bool oggVorbisLooksIntact(const char* data, std::size_t size);
