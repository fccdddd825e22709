# Helpers shared by the folders: one library per source folder, one GoogleTest
# program per test folder, one Google Benchmark program per bench folder.

# zorp_folder_sources(<var> <dir>): every .cpp under <dir>, picked up again when
# files are added.
function(zorp_folder_sources var dir)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(${var} ${_src} PARENT_SCOPE)
endfunction()

# zorp_add_test_program(<name> LIBS <libs...> [ENV <k=v...>] [LABELS <label>] [QT_MAIN]
#                       [TSAN_OPTIONS <options>])
# Builds tests/<name>/*.cpp into test_<name> and registers every test with CTest
# (with the CTest label given).
# QT_MAIN: the tests run inside a QApplication (offscreen unless told otherwise).
# TSAN_OPTIONS: further thread sanitizer options of this program (ZORP_TSAN),
# colon-separated, after the suppressions of tests/tsan.supp.
function(zorp_add_test_program name)
  cmake_parse_arguments(ARG "QT_MAIN" "TSAN_OPTIONS" "LIBS;ENV;LABELS" ${ARGN})
  zorp_folder_sources(_src ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  add_executable(test_${name} ${_src})
  target_link_libraries(test_${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock Threads::Threads)
  if(ARG_QT_MAIN)
    target_sources(test_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/qttestmain.cpp)
    target_link_libraries(test_${name} PRIVATE Qt6::Widgets)
  else()
    target_link_libraries(test_${name} PRIVATE GTest::gtest_main)
  endif()
  target_include_directories(test_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_precompile_headers(test_${name} PRIVATE <gtest/gtest.h> <string> <vector>)
  set_target_properties(test_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set(_env "ZORP_TEST_TMP=${CMAKE_CURRENT_BINARY_DIR}/tmp" "QT_QPA_PLATFORM=offscreen" ${ARG_ENV})
  # Leaks of the libraries the program uses, not its own, in the sanitizer builds.
  if(ZORP_ASAN OR ZORP_FUZZ)
    list(APPEND _env "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/fuzz/lsan.supp:fast_unwind_on_malloc=0")
  endif()
  if(ZORP_TSAN)
    set(_tsan "suppressions=${CMAKE_SOURCE_DIR}/tests/tsan.supp")
    if(ARG_TSAN_OPTIONS)
      string(APPEND _tsan ":${ARG_TSAN_OPTIONS}")
    endif()
    list(APPEND _env "TSAN_OPTIONS=${_tsan}")
  endif()
  # The test discovery would hand each entry of a list property on as a
  # property of its own: the environment comes with the command instead.
  set_target_properties(test_${name} PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${_env}")
  set(_props TIMEOUT 300)
  if(ARG_LABELS)
    list(LENGTH ARG_LABELS _labels)
    if(_labels GREATER 1)
      message(FATAL_ERROR "zorp_add_test_program(${name}): one label at most")
    endif()
    list(APPEND _props LABELS ${ARG_LABELS})
  endif()
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ${_props})
endfunction()

# zorp_add_bench_program(<name> LIBS <libs...> [QT_MAIN]): bench/<name>/*.cpp into bench_<name>;
# QT_MAIN: the benchmarks run inside a QApplication (offscreen unless told otherwise).
# A subfolder with a CMakeLists.txt of its own is a program of its own and
# stays out of bench_<name>.
function(zorp_add_bench_program name)
  cmake_parse_arguments(ARG "QT_MAIN" "" "LIBS" ${ARGN})
  zorp_folder_sources(_src ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  file(GLOB_RECURSE _own CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name}/*/CMakeLists.txt)
  foreach(_list ${_own})
    get_filename_component(_dir ${_list} DIRECTORY)
    list(FILTER _src EXCLUDE REGEX "^${_dir}/")
  endforeach()
  add_executable(bench_${name} ${_src})
  if(ARG_QT_MAIN)
    target_sources(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR}/bench/support/qtbenchmain.cpp)
    target_link_libraries(bench_${name} PRIVATE ${ARG_LIBS} benchmark::benchmark Qt6::Widgets)
  else()
    target_link_libraries(bench_${name} PRIVATE ${ARG_LIBS} benchmark::benchmark_main)
  endif()
  set_target_properties(bench_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
