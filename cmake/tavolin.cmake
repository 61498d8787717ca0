# Helpers shared by every CMakeLists.txt of the project.

# tavolin_library(NAME SOURCES ... [DEPS ...]): a static library whose headers are included
# from the project root ("engine/core/log.h").
function(tavolin_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# tavolin_game_layer(FOLDER DEPS ...): the static library tavolin_FOLDER of every .cpp below
# FOLDER, linked to DEPS, the folders beneath it. Beside it a program that links every object of
# the library, needed or not, with only DEPS: a symbol the folder takes from a folder above it is
# left undefined there, and the build fails with the folder and the symbol named.
function(tavolin_game_layer folder)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
    tavolin_library(tavolin_${folder} SOURCES ${sources} DEPS ${ARG_DEPS})
    # The desktop builds check for every build; the browser's links the same sources.
    if(EMSCRIPTEN)
        return()
    endif()
    add_executable(tavolin_${folder}_layer_check ${PROJECT_SOURCE_DIR}/cmake/layer_check_main.cpp)
    target_link_libraries(tavolin_${folder}_layer_check PRIVATE
        "$<LINK_LIBRARY:WHOLE_ARCHIVE,tavolin_${folder}>" ${ARG_DEPS})
endfunction()

# tavolin_folder_sources(VAR [EXCEPT file ...]): every .cpp of the current source folder, found
# again whenever one is added or removed, less the ones another program of the folder builds. A
# folder's main test program takes these, so that a new test file cannot go unbuilt.
function(tavolin_folder_sources var)
    cmake_parse_arguments(ARG "" "" "EXCEPT" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    if(ARG_EXCEPT)
        list(REMOVE_ITEM sources ${ARG_EXCEPT})
    endif()
    list(SORT sources)
    set(${var} ${sources} PARENT_SCOPE)
endfunction()

# tavolin_test(NAME [SOURCES ...] [DEPS ...] [TIMEOUT seconds]): one GoogleTest executable whose
# cases are registered in CTest one by one, each with a timeout so that a hang fails fast.
# Without SOURCES it builds every .cpp of its folder (tavolin_folder_sources).
function(tavolin_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 60)
    endif()
    if(NOT ARG_SOURCES)
        tavolin_folder_sources(ARG_SOURCES)
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${name}
        PROPERTIES TIMEOUT ${ARG_TIMEOUT}
        DISCOVERY_TIMEOUT 60)
endfunction()

# Adds every direct subdirectory of the current source directory that has a CMakeLists.txt,
# so that modules can be added without editing a shared list.
function(tavolin_add_subdirectories)
    file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
        CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
    list(SORT children)
    foreach(child ${children})
        if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child}
           AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
            add_subdirectory(${child})
        endif()
    endforeach()
endfunction()
