# Project-wide compile settings applied through one interface target.
add_library(tp_settings INTERFACE)
target_compile_options(tp_settings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
  -Wold-style-cast -Wcast-align -Wunused -Woverloaded-virtual -Wconversion -Wno-sign-conversion
  -Wnull-dereference -Wdouble-promotion -Wformat=2 -Wimplicit-fallthrough)
# GCC 12's optimiser reports null dereferences and overlapping copies inside libstdc++'s
# shared_ptr, streambuf and string code that cannot happen. The debug
# builds keep both checks, with -Werror; the optimised builds leave them out so a clean build
# reads as one.
target_compile_options(tp_settings INTERFACE
  $<$<NOT:$<CONFIG:Debug>>:-Wno-null-dereference -Wno-restrict>)
if(TP_WERROR)
  target_compile_options(tp_settings INTERFACE -Werror)
endif()
if(TP_SANITIZE)
  # float-cast-overflow is not part of "undefined" in GCC: a float converted to an int it does not
  # fit is undefined all the same.
  target_compile_options(tp_settings INTERFACE -fsanitize=address,undefined,float-cast-overflow
    -fno-omit-frame-pointer -fno-sanitize-recover=undefined,float-cast-overflow)
  target_link_options(tp_settings INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()
if(TP_TSAN)
  if(TP_SANITIZE)
    message(FATAL_ERROR "ThreadSanitizer cannot run together with AddressSanitizer: pick TP_TSAN or TP_SANITIZE")
  endif()
  target_compile_options(tp_settings INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(tp_settings INTERFACE -fsanitize=thread)
endif()

# tp_library(name DIR dir SOURCES ... LINKS ...): one library per directory. Platform libraries
# expose platform/ as their include root; game libraries expose the project root, so platform
# code cannot include game headers.
function(tp_library name)
  cmake_parse_arguments(ARG "PLATFORM" "" "SOURCES;LINKS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  if(ARG_PLATFORM)
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/platform)
  else()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  endif()
  target_link_libraries(${name} PUBLIC tp_settings ${ARG_LINKS})
endfunction()

# Test files are compiled a few to a unit: each re-reads the same heavy game and GoogleTest
# headers, which cost far more than the tests themselves, so a fresh build of the suite takes
# about half the time. Names in a test file's anonymous namespace must therefore not repeat
# those of another file of the same executable; shared helpers go to the area's support header.
option(TP_UNITY_TESTS "Compile each test executable's files several to a unit" ON)

# tp_test(name SOURCES ... LINKS ...): one GoogleTest executable registered with CTest.
function(tp_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(TP_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  endif()
  target_link_libraries(${name} PRIVATE tp_settings GTest::gtest GTest::gtest_main GTest::gmock ${ARG_LINKS})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
