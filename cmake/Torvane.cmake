# Shared helpers of the build.

find_package(GTest REQUIRED)
find_package(benchmark QUIET)
find_package(nlohmann_json REQUIRED)
find_package(glm REQUIRED)
find_package(Threads REQUIRED)

set(TORVANE_SKIP_DIRS "" CACHE STRING "Folders (relative to the source root) to leave out of the build, e.g. while one is being rewritten")

# Adds every direct child folder of DIR that has a CMakeLists.txt, in name order.
function(torvane_add_children dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE "${CMAKE_SOURCE_DIR}/${dir}" "${CMAKE_SOURCE_DIR}/${dir}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if("${dir}/${child}" IN_LIST TORVANE_SKIP_DIRS)
      continue()
    endif()
    if(IS_DIRECTORY "${CMAKE_SOURCE_DIR}/${dir}/${child}" AND EXISTS "${CMAKE_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt")
      add_subdirectory("${CMAKE_SOURCE_DIR}/${dir}/${child}" "${CMAKE_BINARY_DIR}/${dir}/${child}")
    endif()
  endforeach()
endfunction()

# torvane_test(NAME [REGISTERS_TYPES] [TIMEOUT SECONDS] SOURCES sources... LIBS libs...): a GoogleTest
# executable registered with CTest; each of its tests is stopped after TIMEOUT seconds when given. With REGISTERS_TYPES its main (tests/support/TestMain.cpp) first calls
# torvanetest::registerTypes(), which one of its sources defines: the component types its scenes name.
function(torvane_test name)
  cmake_parse_arguments(T "REGISTERS_TYPES" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  set(timeout "")
  if(T_TIMEOUT)
    set(timeout TIMEOUT ${T_TIMEOUT})
  endif()
  if(T_REGISTERS_TYPES)
    add_executable(${name} ${T_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/TestMain.cpp)
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  else()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  endif()
  target_compile_definitions(${name} PRIVATE TORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                             TORVANE_CONTENT_DIR="${TORVANE_CONTENT_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_PREFIX "${name}."
                       PROPERTIES ENVIRONMENT "TORVANE_CONTENT_DIR=${TORVANE_CONTENT_DIR}" ${timeout})
endfunction()

# torvane_bench(NAME sources... LIBS libs...): a Google Benchmark executable (not run by CTest).
function(torvane_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT benchmark_FOUND)
    return()
  endif()
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS})
  target_link_libraries(${name} PRIVATE benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE TORVANE_CONTENT_DIR="${TORVANE_CONTENT_DIR}")
endfunction()

# torvane_fuzz(NAME sources... LIBS libs...): a libFuzzer target (clang only).
function(torvane_fuzz name)
  cmake_parse_arguments(F "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${F_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
endfunction()
