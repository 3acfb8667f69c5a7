/* The decoder compiled here, with the fuzzer's coverage and sanitizers, rather than
   taken prebuilt from the library: its own code is where most of a file's paths go. */
#include <stb_vorbis.h>
