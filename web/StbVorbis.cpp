// stb_vorbis's implementation for the web build (the desktop links Debian's libstb).
#include <stb_vorbis.h>
