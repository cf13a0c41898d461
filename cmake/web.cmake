# The browser build (emscripten). scripts/web.sh builds SDL2, SDL2_mixer and Bullet into a prefix
# and links Debian's header-only libraries into <prefix>/include/host, so that no host header
# shadows emscripten's own C library.
set(PRADERA_WEB_PREFIX "$ENV{PRADERA_WEB_PREFIX}")
if(NOT PRADERA_WEB_PREFIX)
  set(PRADERA_WEB_PREFIX "$ENV{HOME}/.cache/pradera-web/prefix")
endif()
if(NOT EXISTS "${PRADERA_WEB_PREFIX}/lib/cmake/SDL2")
  message(FATAL_ERROR "no WebAssembly libraries in ${PRADERA_WEB_PREFIX}: run scripts/web.sh")
endif()
# The libraries found are cached: a build folder keeps to the prefix it was first set up with.
if(DEFINED CACHE{PRADERA_WEB_PREFIX_USED} AND NOT PRADERA_WEB_PREFIX_USED STREQUAL PRADERA_WEB_PREFIX)
  message(FATAL_ERROR "this build folder uses the libraries in ${PRADERA_WEB_PREFIX_USED}, not ${PRADERA_WEB_PREFIX}: "
                      "configure it afresh (cmake --preset web --fresh)")
endif()
set(PRADERA_WEB_PREFIX_USED "${PRADERA_WEB_PREFIX}" CACHE INTERNAL "")
list(PREPEND CMAKE_FIND_ROOT_PATH "${PRADERA_WEB_PREFIX}")

add_library(pradera_host_headers INTERFACE)
target_include_directories(pradera_host_headers SYSTEM INTERFACE "${PRADERA_WEB_PREFIX}/include/host")
add_library(glm::glm ALIAS pradera_host_headers)
add_library(nlohmann_json::nlohmann_json ALIAS pradera_host_headers)

# The engine reports missing references by exception: catching must work, with WebAssembly's own
# exceptions (a tenth smaller and faster than emulating them in JavaScript around every call). A
# sequence resuming the one it awaited is a tail call, which WebAssembly has only as a feature.
# Clang 14 warns about the coroutine shim below and about a tag mismatch that concerns only the
# Microsoft ABI.
add_compile_options(-fwasm-exceptions -mtail-call -Wno-deprecated-experimental-coroutine -Wno-mismatched-tags)
# Only that tail call: clang 14 also turns ordinary calls in tail position into tail calls, and
# for an argument passed by value (a string_view, an ObjectId) it frees the stack frame holding
# the argument's copy before the call, so the callee reads what its own frame overwrote (the
# thunk of a virtual call through a second base class, at -Os in the scheduler's calls).
add_compile_options(-fno-optimize-sibling-calls)
add_link_options(-fwasm-exceptions)
# -O2, not -O3: the download is what a page waits for, and its frame time is the GPU's.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
add_link_options($<$<CONFIG:Release>:-O2>)

# The page: WebGL 2 for the GLES 3.0 shaders, the content (its font included) preloaded at the
# path the desktop build reads it from, the shell page that turns URL parameters into options.
function(pradera_web_page target)
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  target_link_options(${target} PRIVATE
    -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sMINIFY_HTML=0 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency
    # SDL's Web Audio backend starts its context on the first tap, click or key through this.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl_audio_funcs.json"
    "--shell-file=${CMAKE_SOURCE_DIR}/web/shell.html"
    "--preload-file=${CMAKE_SOURCE_DIR}/content@/${PRADERA_DATA_SUBDIR}/content")
  # The content is packed when linking: an edited scene must repack it.
  file(GLOB_RECURSE content CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/content/*")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/shell.html" ${content})
  # Beside the page: what installs it and keeps it on the device.
  set(beside sw.js manifest.webmanifest icon-192.png icon-512.png)
  list(TRANSFORM beside PREPEND "${CMAKE_SOURCE_DIR}/web/")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${beside} "$<TARGET_FILE_DIR:${target}>")
endfunction()

# SDL2_mixer's config names only its static library.
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_mixer CONFIG REQUIRED)
if(NOT TARGET SDL2_mixer::SDL2_mixer)
  add_library(SDL2_mixer::SDL2_mixer INTERFACE IMPORTED)
  set_target_properties(SDL2_mixer::SDL2_mixer PROPERTIES INTERFACE_LINK_LIBRARIES SDL2_mixer::SDL2_mixer-static)
endif()

# What emscripten 3.1.6's libc++ lacks of C++20 (coroutines in std, source_location).
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/compat")
