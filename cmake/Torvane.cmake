# Shared build rules: warnings, sanitizers, and helpers for libraries, tests and tools.

add_compile_options(-Wall -Wextra -Wshadow -Woverloaded-virtual -Wnon-virtual-dtor)
# GCC 12 reports std::string copies at -O3 as overlapping memcpy calls (GCC bug 105329, a
# false positive inside libstdc++'s own inlined code); the warning is left to later compilers.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()
# Warnings are errors in unsanitized builds only: the sanitizers' instrumentation makes GCC warn
# about code it rewrote itself (string truncation, say).
if(TORVANE_WERROR AND NOT TORVANE_SANITIZE)
  add_compile_options(-Werror)
endif()
if(TORVANE_SANITIZE)
  add_compile_options(-fsanitize=${TORVANE_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${TORVANE_SANITIZE})
  if(TORVANE_SANITIZE MATCHES "undefined")
    # Undefined behaviour stops the program (a test or fuzz run fails) instead of a message
    # only; GCC leaves float-to-integer overflow out of "undefined", so it is named.
    add_compile_options(-fsanitize=float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow)
    add_link_options(-fsanitize=float-cast-overflow)
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      add_compile_options(-fsanitize-ignorelist=${PROJECT_SOURCE_DIR}/cmake/SanitizerIgnorelist.txt)
    endif()
  endif()
endif()
# The fuzz targets (tests/fuzz) link clang's libFuzzer when the compiler is clang, else a corpus driver.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(torvane_libfuzzer_default ON)
else()
  set(torvane_libfuzzer_default OFF)
endif()
option(TORVANE_LIBFUZZER "Link the fuzz targets with clang's libFuzzer (else with a corpus driver)"
  ${torvane_libfuzzer_default})
option(TORVANE_FUZZ_INSTRUMENT "Coverage instrumentation for libFuzzer in every library" OFF)
set(TORVANE_FUZZ_REGRESSION_RUNS 2000 CACHE STRING "Inputs each fuzz target's test runs with libFuzzer")

# Coverage for libFuzzer in every library, so the fuzz targets see into the code they call;
# only the fuzz targets link libFuzzer itself (tools/fuzz sets this in build-fuzz/).
if(TORVANE_FUZZ_INSTRUMENT)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# torvane_include_root(TARGET FOLDER): TARGET's headers are found as "FOLDER/...", through
# a folder of its own in the build tree that holds only a link to FOLDER. A library therefore
# sees its own headers and those of the libraries it links (they pass their roots on), and an
# include that points up or sideways to a library it does not link does not compile.
function(torvane_include_root target folder)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT IS_SYMLINK ${root}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type MATCHES "LIBRARY")
    set_property(GLOBAL APPEND PROPERTY TORVANE_LIBRARIES ${target})
    set_property(TARGET ${target} PROPERTY TORVANE_FOLDER ${folder})
  endif()
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# torvane_library(NAME DEPS ... PRIVATE_DEPS ...): one static library from every .cpp below
# the calling folder (tests and benchmarks live elsewhere), its headers under its folder's path.
function(torvane_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    target_compile_definitions(${name} PRIVATE
      TORVANE_VERSION="${PROJECT_VERSION}"
      TORVANE_ASSET_ROOT="${TORVANE_ASSET_ROOT}")
  else()
    # A folder whose code has not landed yet still gives a target to link.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  torvane_include_root(${name} ${folder})
endfunction()

# torvane_test(AREA DEPS ...): one GoogleTest binary test_<area> from every .cpp
# in the calling folder, each test labelled with the area for `ctest -L <area>`.
include(GoogleTest)
function(torvane_test area)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${area} ${srcs})
  target_link_libraries(test_${area} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock Threads::Threads)
  target_include_directories(test_${area} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(test_${area} PRIVATE
    TORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TORVANE_BINARY_DIR="${PROJECT_BINARY_DIR}"
    TORVANE_ASSET_ROOT="${TORVANE_ASSET_ROOT}")
  gtest_discover_tests(test_${area}
    PROPERTIES LABELS ${area}
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR})
endfunction()


# torvane_tool(NAME DEPS ...): an executable from every .cpp in the calling folder.
function(torvane_tool name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  torvane_include_root(${name} ${folder})
  target_compile_definitions(${name} PRIVATE
    TORVANE_VERSION="${PROJECT_VERSION}"
    TORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    TORVANE_ASSET_ROOT="${TORVANE_ASSET_ROOT}")
endfunction()

# Adds add_subdirectory() for every child folder that has a CMakeLists.txt.
function(torvane_subdirectories)
  file(GLOB children CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(c ${children})
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${c} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${c}/CMakeLists.txt)
      add_subdirectory(${c})
    endif()
  endforeach()
endfunction()

# torvane_fuzz_target(NAME SOURCE file DEPS ...): the fuzz target fuzz_NAME from one
# LLVMFuzzerTestOneInput source, with its seed corpus in corpus/NAME. With libFuzzer
# (TORVANE_LIBFUZZER) it is a fuzzer; otherwise it is linked to the small driver that feeds it
# files. Either way the test fuzz.NAME (label reliability) runs it over its corpus, and with
# libFuzzer also for a fixed number of mutated inputs from a fixed seed. The target
# fuzz-targets builds them all.
function(torvane_fuzz_target name)
  cmake_parse_arguments(ARG "" "SOURCE" "DEPS" ${ARGN})
  add_executable(fuzz_${name} ${ARG_SOURCE})
  if(NOT TARGET fuzz-targets)
    add_custom_target(fuzz-targets)
  endif()
  add_dependencies(fuzz-targets fuzz_${name})
  target_link_libraries(fuzz_${name} PRIVATE ${ARG_DEPS})
  target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(fuzz_${name} PRIVATE TORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  if(TORVANE_LIBFUZZER)
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    set(runs -runs=${TORVANE_FUZZ_REGRESSION_RUNS} -seed=1)
  else()
    target_sources(fuzz_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/FuzzDriver.cpp)
    set(runs)
  endif()
  add_test(NAME fuzz.${name}
    COMMAND ${CMAKE_COMMAND}
      -DPROGRAM=$<TARGET_FILE:fuzz_${name}>
      -DCORPUS=${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name}
      -DWORK=${CMAKE_CURRENT_BINARY_DIR}/work/${name}
      "-DARGS=${runs}"
      -P ${CMAKE_CURRENT_SOURCE_DIR}/RunFuzzRegression.cmake)
  set_tests_properties(fuzz.${name} PROPERTIES LABELS reliability)
endfunction()

# torvane_write_layers(FILE): the libraries, their folders and the libraries each links
# directly, as the Markdown table the README shows; called once every target exists.
function(torvane_write_layers file)
  get_property(libs GLOBAL PROPERTY TORVANE_LIBRARIES)
  set(text "| library | folder | links |\n|---|---|---|\n")
  foreach(lib ${libs})
    get_target_property(folder ${lib} TORVANE_FOLDER)
    get_target_property(type ${lib} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(deps ${lib} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(deps ${lib} LINK_LIBRARIES)
    endif()
    set(links)
    foreach(dep ${deps})
      if(dep IN_LIST libs)
        list(APPEND links "`${dep}`")
      endif()
    endforeach()
    list(JOIN links ", " links)
    if(NOT links)
      set(links "-")
    endif()
    string(APPEND text "| `${lib}` | `${folder}/` | ${links} |\n")
  endforeach()
  file(WRITE ${file} "${text}")
endfunction()
