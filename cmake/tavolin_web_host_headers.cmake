# The browser build compiles against emscripten's own system headers, so a host include folder
# such as /usr/include must never be searched: its C library headers would shadow the wasm ones.
# Header-only libraries from the host are reached through a folder of links that holds nothing
# else. RAPIDJSON_INCLUDE_DIRS is set as find_package(RapidJSON) sets it in the native build.

set(TAVOLIN_HOST_HEADERS_DIR ${CMAKE_BINARY_DIR}/host-headers)
set(TAVOLIN_RAPIDJSON_HOST_DIR /usr/include/rapidjson CACHE PATH
    "The host's RapidJSON headers, linked into the browser build")
if(NOT EXISTS ${TAVOLIN_RAPIDJSON_HOST_DIR}/document.h)
    message(FATAL_ERROR "RapidJSON headers not found in ${TAVOLIN_RAPIDJSON_HOST_DIR} "
        "(install rapidjson-dev)")
endif()
file(MAKE_DIRECTORY ${TAVOLIN_HOST_HEADERS_DIR})
file(CREATE_LINK ${TAVOLIN_RAPIDJSON_HOST_DIR} ${TAVOLIN_HOST_HEADERS_DIR}/rapidjson SYMBOLIC)
set(RAPIDJSON_INCLUDE_DIRS ${TAVOLIN_HOST_HEADERS_DIR})
