# The JDK for the JNI backend and its tests. The Debian default JDK is taken unless JAVA_HOME
# names another, so that a second JDK installed beside it cannot slip in a different javac or
# JVM. Sets TAVOLIN_HAVE_JDK when jni.h, the JVM and javac were all found. Include it in each
# directory that uses them: the found targets are visible only below the directory that looked.

if(NOT DEFINED ENV{JAVA_HOME} AND EXISTS /usr/lib/jvm/default-java)
    set(ENV{JAVA_HOME} /usr/lib/jvm/default-java)
endif()
set(TAVOLIN_HAVE_JDK OFF)
if(NOT EMSCRIPTEN)
    find_package(JNI 17 COMPONENTS JVM)
    find_package(Java 17 COMPONENTS Development)
    if(JNI_FOUND AND Java_Development_FOUND)
        include(UseJava)
        set(TAVOLIN_HAVE_JDK ON)
    else()
        message(STATUS "No JDK 17: the JNI backend and its tests are left out")
    endif()
endif()

# The test classes are built into jars here, so that a test anywhere in the tree can name them
# before the directory that builds them has been read.
set(TAVOLIN_JAR_DIR ${CMAKE_BINARY_DIR}/java)

# tavolin_jvm_test(NAME SOURCES ... JARS jar-target ... [DEPS ...] [TIMEOUT s]): a GoogleTest
# program that starts a real JVM with the given jars as its class path. The program carries its
# own sanitizer settings for the JVM (jvm_registration.cpp), so it needs no environment.
function(tavolin_jvm_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;JARS" ${ARGN})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 60)
    endif()
    set(class_path)
    foreach(jar ${ARG_JARS})
        list(APPEND class_path ${TAVOLIN_JAR_DIR}/${jar}.jar)
    endforeach()
    list(JOIN class_path ":" class_path)
    add_executable(${name} ${ARG_SOURCES}
        ${PROJECT_SOURCE_DIR}/tests/engine/backend/jni/jvm_registration.cpp)
    target_compile_definitions(${name} PRIVATE TAVOLIN_TEST_CLASS_PATH="${class_path}")
    target_link_libraries(${name} PRIVATE tavolin_jvm_test_support ${ARG_DEPS} JNI::JVM
        GTest::gtest GTest::gmock GTest::gtest_main)
    add_dependencies(${name} ${ARG_JARS})
    gtest_discover_tests(${name}
        PROPERTIES TIMEOUT ${ARG_TIMEOUT}
        DISCOVERY_TIMEOUT 60)
endfunction()
