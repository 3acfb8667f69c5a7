/* The image decoder compiled here, with the fuzzer's coverage and sanitizers, rather
   than taken prebuilt from the library. */
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
