// stb_image's implementation for the web build (the desktop links Debian's libstb). It
// has its own file because stb_vorbis's implementation defines macros that clash with it.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
