# Shared build rules: warnings, sanitizers, and helpers for libraries, tests and tools.

add_compile_options(-Wall -Wextra)
if(TORVANE_WERROR)
  add_compile_options(-Werror)
endif()
if(TORVANE_SANITIZE)
  add_compile_options(-fsanitize=${TORVANE_SANITIZE} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${TORVANE_SANITIZE})
endif()

# torvane_library(NAME folder-target DEPS ...): one static library from every
# .cpp below the calling folder (tests and benchmarks live elsewhere).
function(torvane_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    target_compile_definitions(${name} PRIVATE
      TORVANE_VERSION="${PROJECT_VERSION}"
      TORVANE_ASSET_ROOT="${TORVANE_ASSET_ROOT}")
  else()
    # A folder whose code has not landed yet still gives a target to link.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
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
