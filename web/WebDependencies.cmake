# What the desktop build finds through pkg-config, for Emscripten: the same target names,
# so the framework, the sound engine and the game link them the same way.
#   - GL and GLEW: Emscripten's own WebGL 1 library and its GL/glew.h;
#   - OpenAL: Emscripten's own, over Web Audio;
#   - stb and RapidXml: Debian's header-only copies; their implementations are compiled
#     here (see web/CMakeLists.txt), as the desktop takes them from libstb.

# The native desktop build whose generated res/ folder the page packs.
set(TQ_NATIVE_BUILD ${PROJECT_SOURCE_DIR}/build CACHE PATH "Desktop build that generated res/")
set(TQ_RES_DIR ${TQ_NATIVE_BUILD}/res)
if(NOT EXISTS ${TQ_RES_DIR}/ostrel.png)
  message(FATAL_ERROR "The web build packs the data of a desktop build, and ${TQ_RES_DIR} "
                      "has none: build the desktop game first (cmake --build build).")
endif()
if(NOT EXISTS ${TQ_NATIVE_BUILD}/icons/256.png)
  message(FATAL_ERROR "The web page's icons are drawn by a desktop build, and "
                      "${TQ_NATIVE_BUILD}/icons has none: cmake --build build --target tq_icons.")
endif()
add_custom_target(tq_res)

# Only the two dependency folders, never all of /usr/include: Emscripten has its own C
# library headers.
set(TQ_WEB_DEPS ${CMAKE_BINARY_DIR}/deps)
file(MAKE_DIRECTORY ${TQ_WEB_DEPS})
file(CREATE_LINK /usr/include/rapidxml ${TQ_WEB_DEPS}/rapidxml SYMBOLIC)

add_library(PkgConfig::STB INTERFACE IMPORTED)
set_target_properties(PkgConfig::STB PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "/usr/include/stb;${TQ_WEB_DEPS}")
add_library(PkgConfig::GLEW INTERFACE IMPORTED)
add_library(OpenGL::GL INTERFACE IMPORTED)
set_target_properties(OpenGL::GL PROPERTIES
  INTERFACE_LINK_OPTIONS "-sMIN_WEBGL_VERSION=1;-sMAX_WEBGL_VERSION=1")
add_library(PkgConfig::OPENAL INTERFACE IMPORTED)
set_target_properties(PkgConfig::OPENAL PROPERTIES INTERFACE_LINK_LIBRARIES openal)

# RapidXml throws, and the room loader catches; Emscripten's default drops catching.
add_compile_options(-fexceptions)
# Emscripten's JavaScript optimizer finds its parser (acorn) only through NODE_PATH.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)
