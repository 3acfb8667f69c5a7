#pragma once

#include "PngImage.h"

#include <optional>
#include <string>

// A picture the platform itself decoded while the program was loading. The browser does
// the data's pictures with its own image decoder while the page starts, far sooner than
// the program's decoder would in WebAssembly, with the samples as the file holds them (no
// colour conversion, alpha not premultiplied). The desktop has none: its pictures are
// decoded ahead on a worker instead (ImagePrefetch.h). Each back-end answers these in a
// file of its own.

// The size of the picture the platform decoded from the resource at `path`; nothing when
// it has none (then the file is decoded as usual, which also reports what is wrong with it).
std::optional<PngSize> platformImageSize(const std::string& path);

// Puts that picture into the texture bound to GL_TEXTURE_2D as 8-bit RGBA, bottom row
// first as GL wants it, and lets the platform's copy go. Only after platformImageSize
// answered a size for `path`.
void uploadPlatformImage(const std::string& path);
