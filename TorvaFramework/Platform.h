#pragma once

#include "TorvaFramework/render/PngImage.h"

#include <optional>
#include <string>

namespace Torva {
class Window;
}

// Everything a back-end supplies, in one place. The build compiles the folder
// platform/<platform> of the platform it chose, and that folder answers each item below
// in a file of its own (the desktop's one-line answers share DesktopPlatform.cpp); the
// rest of the framework, the sound engine and the game call these and never ask which
// platform they run on. A new back-end starts from this list.
//
// Besides the calls below, each back-end has
// - the GL header, PlatformGL.h under that same name in each back-end's folder gl/: its
//   OpenGL with the extension entry points, and what its GL differs in. Shared code
//   includes it only through TorvaFramework/render/GL.h, by that bare name, so the build
//   gives every library gl/ as an include directory; the back-end's other headers are
//   included by their paths from the root;
// - its root and its window (a Torva::Window), which the platform's own program makes
//   and shared code knows only as a Torva::Window.

namespace Torva {

// Workers: whether this platform runs worker threads. Where it does, work is started
// ahead of the place that needs it (WorkAhead.h); where not, that place does the work
// itself. The desktop has them; the browser build has none.
bool workersAvailable();

// Call soon: runs `task` on the program's one thread soon after the caller has returned
// to the platform, so that work which must not hold up a frame goes in short pieces, each
// asking for the next with this. Only a back-end without workers supplies it: the code
// that asks for it (the songs decoded in slices, audio/platform/web/) is built for such a
// platform alone.
void callSoon(void (*task)(void*), void* argument);

// Late resources: whether the resources that the platform delivers only after the start
// are in res/ yet. The desktop has every file from the start. The browser fetches the
// sounds after what the first frame needs and puts them into res/ while the title shows;
// the page says when they are there.
bool lateResourcesArrived();

} // namespace Torva

// The shader dialect: a shader file's text as this platform's GL compiles it. The files
// are written in the desktop's GLSL 1.10; the back-end says what it changes. `stage` is
// GL_VERTEX_SHADER or GL_FRAGMENT_SHADER, a GLenum (an unsigned int in every GL header),
// so that this header needs no GL.
std::string platformShaderText(unsigned int stage, std::string text);

// Platform images: a picture the platform itself decoded while the program was loading.
// The browser does the data's pictures with its own image decoder while the page starts,
// far sooner than the program's decoder would in WebAssembly, with the samples as the file
// holds them (no colour conversion, alpha not premultiplied). The desktop has none: its
// pictures are decoded ahead on a worker instead (render/ImagePrefetch.h).
//
// The size of the picture the platform decoded from the resource at `path`; nothing when
// it has none (then the file is decoded as usual, which also reports what is wrong with it).
std::optional<PngSize> platformImageSize(const std::string& path);

// Puts that picture into the texture bound to GL_TEXTURE_2D as 8-bit RGBA, bottom row
// first as GL wants it, and lets the platform's copy go. Only after platformImageSize
// answered a size for `path`.
void uploadPlatformImage(const std::string& path);

// The message window behind showMessage (MessageBox.h): shows text and caption with an OK
// button and returns once the player dismissed it; a platform that cannot wait for the
// player returns at once and lets the game go on. Where there is no display it returns at
// once (showMessage has written the text to standard error already). `parent` is the
// program's window, if it has one, whose drawing must go on afterwards.
void showMessageWindow(const std::string& text, const std::string& caption, Torva::Window* parent);
