# vrzt_warnings(target)
# The warnings every target of ours is built with; errors with VRZT_WERROR (on in CI).
function(vrzt_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${VRZT_WERROR}>:-Werror>)
endfunction()

# add_vrzt_library(name SOURCES ... [DEPENDS ...])
# One static library a folder; its folder is the include root of its headers.
function(add_vrzt_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    vrzt_warnings(${name})
    target_compile_definitions(${name} PUBLIC QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)
endfunction()

# add_vrzt_test(name SOURCES ... [DEPENDS ...] [LABELS ...])
# A QtTest executable registered with ctest, run without a display.
function(add_vrzt_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE Qt6::Test testutil ${ARG_DEPENDS})
    vrzt_warnings(${name})
    target_compile_definitions(${name} PRIVATE
        VRZT_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data"
        VRZT_DEMO_DIR="${PROJECT_BINARY_DIR}/demo")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        TIMEOUT 600)
    if(VRZT_SANITIZER_ENV)
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT ${VRZT_SANITIZER_ENV})
    endif()
    if(ARG_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
endfunction()

# vrzt_requires_postgres(testname)
# The test runs against the PostgreSQL test server (tests/pg), started and stopped around it.
function(vrzt_requires_postgres name)
    set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED postgres)
    set_property(TEST ${name} APPEND PROPERTY LABELS postgres)
endfunction()
