# The browser build, configured by the preset web with Emscripten's toolchain file.
#
# Emscripten compiles against its own sysroot and must not see /usr/include (glibc's headers would
# mix in), so the header-only JSON library is reached through a folder that holds only a link to
# it. Exceptions are off in Emscripten unless asked for: the code relies on them. The program
# runs in a web page, never under node.
set(CMAKE_POSITION_INDEPENDENT_CODE OFF)
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(NKB_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${NKB_WEB_INCLUDE})
file(CREATE_LINK /usr/include/nlohmann ${NKB_WEB_INCLUDE}/nlohmann SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${NKB_WEB_INCLUDE})

add_subdirectory(platform/web)
