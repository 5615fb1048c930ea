# Helpers shared by the subsystem libraries, their tests and the tools.

function(vitm_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # GCC 12 reports false -Wrestrict overlaps inside std::string at -O2 (GCC bug 105329).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict)
    # Likewise -Wstringop-overflow: false positives inside std::string/std::vector at -O3 (a
    # memcpy whose bound lies "between 9223372036854775810 and 18446744073709551615").
    target_compile_options(${target} PRIVATE -Wno-stringop-overflow)
    # And -Warray-bounds on the memcpy of a std::string built from a literal at -O1 (the test
    # programs): an offset "out of the bounds [0, 32]" of the string object itself.
    target_compile_options(${target} PRIVATE -Wno-array-bounds)
    # And -Wstringop-overread on the same memcpy ("reading 23 bytes from a region of size 16").
    target_compile_options(${target} PRIVATE -Wno-stringop-overread)
  endif()
  # Before GCC 14, designated initializers that leave members at their defaults (the binding
  # tables of the windows) are reported as missing initializers.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 14)
    target_compile_options(${target} PRIVATE -Wno-missing-field-initializers)
  endif()
  target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
endfunction()

# lld links the many test programs, tools and benchmarks in a third of the time GNU ld takes.
# (CMake 3.29's CMAKE_LINKER_TYPE would say the same; 3.25 is the oldest CMake we build with.)
find_program(VITM_LLD_PROGRAM ld.lld)
option(VITM_LINK_WITH_LLD "Link with lld where it is installed" ON)
if(VITM_LINK_WITH_LLD AND VITM_LLD_PROGRAM AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_link_options(-fuse-ld=lld)
endif()

# Precompiled headers. Most of the compile time of a window or test source goes to the Qt
# Widgets and GoogleTest headers; vitm_pch(TARGET KIND) lets the target reuse (REUSE_FROM) the
# headers of KIND, compiled once in a host target whose flags match those of its users:
#   core    the standard library and Qt Core (the libraries below the windows)
#   widgets core and Qt Widgets (the window libraries)
#   test    core and GoogleTest (the tests without windows)
#   testgui widgets and GoogleTest (the window tests)
# A header that does not fit a user (different macros) is skipped by the compiler, which then
# reads the headers as usual; -Winvalid-pch says so.
# Off by default: a unity batch reads the headers once anyway, while every compiler process that
# loads a precompiled header maps some hundred megabytes of it and pays a page fault for each page
# it touches. From a fresh clone on 8 cores the build took 288 s with them and 201 s without
# (CPU 2,678 against 2,013 s for the whole CI run). With unity builds off, or where page faults
# are cheap, they may still pay. Behind a compiler launcher such as ccache, which caches whole
# sources, they would pass every source on to the compiler unless its sloppiness allows otherwise.
option(VITM_PCH "Precompile the Qt and GoogleTest headers" OFF)
set(VITM_PCH_CORE <algorithm> <functional> <map> <memory> <stdexcept> <string> <vector>
    <QByteArray> <QDir> <QFile> <QString>)
set(VITM_PCH_WIDGETS <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QFrame>
    <QHBoxLayout> <QLabel> <QLineEdit> <QPainter> <QPushButton> <QTimer> <QToolButton>
    <QVBoxLayout> <QWidget>)
set(VITM_PCH_TEST <gmock/gmock.h> <gtest/gtest.h>)
function(vitm_pch target kind)
  if(NOT VITM_PCH)
    return()
  endif()
  set(host vitm_pch_${kind})
  if(NOT TARGET ${host})
    set(headers ${VITM_PCH_CORE})
    set(links Qt6::Core)
    if(kind MATCHES "widgets|testgui")
      list(APPEND headers ${VITM_PCH_WIDGETS})
      list(APPEND links Qt6::Widgets)
    endif()
    if(kind MATCHES "test")
      list(APPEND headers ${VITM_PCH_TEST})
      list(APPEND links GTest::gtest GTest::gmock)
    endif()
    add_library(${host} STATIC ${PROJECT_SOURCE_DIR}/cmake/PchHost.cpp)
    target_link_libraries(${host} PRIVATE ${links})
    vitm_warnings(${host})
    target_precompile_headers(${host} PRIVATE ${headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${host})
  target_compile_options(${target} PRIVATE -Winvalid-pch)
endfunction()

# Unity builds: each library and test program compiles its sources in batches of
# VITM_UNITY_BATCH, so that the Qt and GoogleTest headers are read and their templates
# instantiated once a batch rather than once a source, by far fewer compiler processes.
# File-local names (anonymous namespaces, static functions) must therefore differ between the
# sources of one target; a name that two sources define apart, even an overload, can bind a call
# to the other source's function without a word. -DVITM_UNITY_BUILD=OFF compiles every source on
# its own.
option(VITM_UNITY_BUILD "Compile the sources of each library and test program in batches" ON)
set(VITM_UNITY_BATCH 8 CACHE STRING "Sources in one batch of a unity build")
function(vitm_unity target)
  if(VITM_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VITM_UNITY_BATCH})
    # A batch includes its sources, so GCC takes each for a header and reports a class of one
    # source that uses a type of that source's anonymous namespace; within one batch it is not.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

# Test programs, test peers and command-line tools spend their time in the libraries, which
# keep the build type's optimisation; their own code is compiled at -O1, which costs a fraction
# of -O3. tests/ and tools/ add these options to every target of theirs.
set(VITM_TEST_CODE_OPTIONS $<$<CONFIG:Release>:-O1>)

# vitm_library(NAME [AUTOMOC] [LINKS lib...]): a static library from every source of
# src/NAME and its subfolders. Libraries below the windows stay free of Qt Widgets.
function(vitm_library name)
  cmake_parse_arguments(ARG "AUTOMOC" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_LINKS})
  if(ARG_AUTOMOC)
    set_target_properties(${name} PROPERTIES AUTOMOC ON AUTOUIC ON)
  endif()
  vitm_warnings(${name})
  vitm_unity(${name})
  if(ARG_LINKS MATCHES "Qt6::Widgets")
    vitm_pch(${name} widgets)
  else()
    vitm_pch(${name} core)
  endif()
endfunction()

# vitm_test(NAME [GUI] [AUTOMOC] LINKS lib...): one GoogleTest executable from every source of
# tests/NAME and its subfolders (not data/), discovered into CTest. Tests run with the offscreen platform.
function(vitm_test name)
  cmake_parse_arguments(ARG "AUTOMOC;GUI" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE sources RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  # fuzz/ holds fuzz targets of their own (vitm_fuzz_target).
  list(FILTER sources EXCLUDE REGEX "^(data|fuzz)/")
  add_executable(${name}_tests ${sources})
  if(ARG_GUI)
    set(test_main vitm_test_main_gui)
  else()
    set(test_main vitm_test_main)
  endif()
  target_link_libraries(${name}_tests PRIVATE ${ARG_LINKS} ${test_main} GTest::gtest GTest::gmock)
  target_include_directories(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name}_tests PRIVATE
    VITM_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    VITM_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VITM_BINARY_DIR="${PROJECT_BINARY_DIR}"
    VITM_PYTHON="${Python3_EXECUTABLE}")
  if(ARG_AUTOMOC)
    set_target_properties(${name}_tests PROPERTIES AUTOMOC ON)
  endif()
  vitm_warnings(${name}_tests)
  vitm_unity(${name}_tests)
  if(ARG_GUI)
    vitm_pch(${name}_tests testgui)
  else()
    vitm_pch(${name}_tests test)
  endif()
  vitm_register_test_groups(${name}_tests)
endfunction()

# vitm_screen_tests(TARGET PREFIX FILTER SCREEN...): runs the GoogleTest cases FILTER of TARGET
# once more on each SCREEN, given as "WIDTHxHEIGHT;SCALE" (an offscreen screen of that size in
# device pixels, QT_SCALE_FACTOR=SCALE), as tests named PREFIX_on_WIDTHxHEIGHT_at_SCALE00.
function(vitm_screen_tests target prefix filter)
  foreach(screen ${ARGN})
    string(REPLACE "@" ";" screen ${screen})
    list(GET screen 0 size)
    list(GET screen 1 scale)
    string(REPLACE "x" ";" extent ${size})
    list(GET extent 0 width)
    list(GET extent 1 height)
    set(config ${CMAKE_CURRENT_BINARY_DIR}/screen-${size}.json)
    file(WRITE ${config} "{\"screens\": [{\"name\": \"screen\", \"x\": 0, \"y\": 0, \"width\": ${width}, "
                         "\"height\": ${height}, \"logicalDpi\": 96, \"logicalBaseDpi\": 96}]}\n")
    add_test(NAME ${prefix}_on_${size}_at_${scale}00 COMMAND ${target} --gtest_filter=${filter})
    set_tests_properties(${prefix}_on_${size}_at_${scale}00 PROPERTIES
                         TIMEOUT 300
                         ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${config};QT_SCALE_FACTOR=${scale}")
  endforeach()
endfunction()

# vitm_register_test_groups(TARGET): once TARGET is built, its GoogleTest cases are registered in
# CTest, VITM_TEST_GROUP_SIZE cases of one suite to a test (cmake/VitmTestGroups.cmake).
set(VITM_TEST_GROUP_SIZE 4 CACHE STRING
    "GoogleTest cases of one suite run by one CTest test (1: one case a test)")
function(vitm_register_test_groups target)
  set(groups ${CMAKE_CURRENT_BINARY_DIR}/${target}_groups.cmake)
  set(include ${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${target}> -D OUTPUT=${groups}
            -D GROUP_SIZE=${VITM_TEST_GROUP_SIZE} -D WORKING_DIRECTORY=${CMAKE_CURRENT_BINARY_DIR}
            -P ${PROJECT_SOURCE_DIR}/cmake/VitmTestGroups.cmake
    BYPRODUCTS ${groups}
    VERBATIM)
  # A change of the script links the program again, which registers its cases anew.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/cmake/VitmTestGroups.cmake)
  file(WRITE ${include}
       "if(EXISTS [==[${groups}]==])\n  include([==[${groups}]==])\n"
       "else()\n  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include})
endfunction()

# vitm_fuzz_target(NAME SOURCE file.cpp CORPUS dir LINKS lib...): the source defines
# LLVMFuzzerTestOneInput. It always builds as a plain program that replays every file of
# the corpus folder, registered in CTest; with clang and VITM_LIBFUZZER=ON a libFuzzer
# binary NAME_libfuzzer is built beside it for real fuzzing runs. That option builds
# everything (libraries included, so that the fuzzer sees their coverage and the
# sanitizers check them) with AddressSanitizer, UndefinedBehaviorSanitizer and the
# fuzzer's coverage instrumentation; configure it in a build folder of its own, e.g.
#   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVITM_LIBFUZZER=ON
# (clang is needed only there: CI builds no libFuzzer binaries).
option(VITM_LIBFUZZER "Build libFuzzer binaries (needs clang)" OFF)
if(VITM_LIBFUZZER AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options(-fsanitize=address,undefined -fsanitize=fuzzer-no-link -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
function(vitm_fuzz_target name)
  cmake_parse_arguments(ARG "" "SOURCE;CORPUS" "LINKS" ${ARGN})
  # The replaying main is compiled once for every fuzz target.
  if(NOT TARGET vitm_fuzz_replay_main)
    add_library(vitm_fuzz_replay_main STATIC ${PROJECT_SOURCE_DIR}/tests/support/FuzzReplayMain.cpp)
    target_link_libraries(vitm_fuzz_replay_main PUBLIC Qt6::Core)
    vitm_warnings(vitm_fuzz_replay_main)
  endif()
  add_executable(${name} ${ARG_SOURCE})
  target_link_libraries(${name} PRIVATE ${ARG_LINKS} vitm_fuzz_replay_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  vitm_warnings(${name})
  add_test(NAME ${name}_corpus COMMAND ${name} ${ARG_CORPUS})
  set_tests_properties(${name}_corpus PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
  if(VITM_LIBFUZZER AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_executable(${name}_libfuzzer ${ARG_SOURCE})
    target_link_libraries(${name}_libfuzzer PRIVATE ${ARG_LINKS})
    target_include_directories(${name}_libfuzzer PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
    target_compile_options(${name}_libfuzzer PRIVATE -fsanitize=fuzzer,address)
    target_link_options(${name}_libfuzzer PRIVATE -fsanitize=fuzzer,address)
  endif()
endfunction()
