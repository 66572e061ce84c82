# Helpers shared by every subsystem's CMakeLists.
#
# valmero_qt_pch(<target> [TEST])
#   Precompiled Qt headers (cmake/ValmeroQtPch.h) for a Qt target; TEST adds GoogleTest.
#   Every QT library and test gets it, so the widget frames to come compile each Qt header
#   once per target. With ccache the launcher gets the sloppiness ccache needs to cache
#   sources compiled against a precompiled header.
function(valmero_qt_pch target)
  cmake_parse_arguments(ARG "TEST" "" "" ${ARGN})
  set(_headers ${PROJECT_SOURCE_DIR}/cmake/ValmeroQtPch.h)
  if(ARG_TEST)
    list(APPEND _headers <gtest/gtest.h>)
  endif()
  target_precompile_headers(${target} PRIVATE ${_headers})
  if(CCACHE_PROGRAM)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;${CCACHE_PROGRAM}")
  endif()
endfunction()

#
# valmero_own_files(<out-sources> <out-include-dirs>)
#   The .cpp files of the current directory and its sub-folders, except sub-folders with a
#   CMakeLists.txt of their own (ui/, report/, …: their own targets); and the folders among
#   them that hold headers, so a library grouped by role includes its headers by bare name.
function(valmero_own_files out_src out_inc)
  set(_root ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${_root}/*.cpp)
  file(GLOB_RECURSE _hdr CONFIGURE_DEPENDS ${_root}/*.h)
  file(GLOB_RECURSE _lists CONFIGURE_DEPENDS ${_root}/*/CMakeLists.txt)
  set(_foreign)
  foreach(_l ${_lists})
    get_filename_component(_d ${_l} DIRECTORY)
    list(APPEND _foreign "${_d}/")
  endforeach()
  set(_own_src)
  set(_inc ${_root})
  foreach(_f ${_src} ${_hdr})
    set(_mine TRUE)
    foreach(_d ${_foreign})
      string(FIND "${_f}" "${_d}" _at)
      if(_at EQUAL 0)
        set(_mine FALSE)
        break()
      endif()
    endforeach()
    if(NOT _mine)
      continue()
    endif()
    if(_f MATCHES "\\.cpp$")
      list(APPEND _own_src ${_f})
    else()
      get_filename_component(_d ${_f} DIRECTORY)
      list(APPEND _inc ${_d})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _inc)
  set(${out_src} ${_own_src} PARENT_SCOPE)
  set(${out_inc} ${_inc} PARENT_SCOPE)
endfunction()

#
# valmero_library(<target> [ALIAS <ns::name>] [DEPS <targets...>] [QT] [EXCLUDE <files...>])
#   One static library from every .cpp of the current directory and its role sub-folders,
#   except sub-folders that are targets of their own (ui/). EXCLUDE names files (relative to
#   the directory) that belong to a program rather than the library.
#   QT: moc and precompiled Qt headers; a library in a ui/ folder is also a unity build.
function(valmero_library target)
  cmake_parse_arguments(ARG "QT" "ALIAS" "DEPS;EXCLUDE" ${ARGN})
  valmero_own_files(_src _inc)
  foreach(_x ${ARG_EXCLUDE})
    list(REMOVE_ITEM _src ${CMAKE_CURRENT_SOURCE_DIR}/${_x})
  endforeach()
  if(NOT _src)
    # headers only so far
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${_inc})
    if(ARG_DEPS)
      target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    endif()
    if(ARG_ALIAS)
      add_library(${ARG_ALIAS} ALIAS ${target})
    endif()
    return()
  endif()
  add_library(${target} STATIC ${_src})
  target_include_directories(${target} PUBLIC ${_inc})
  if(ARG_DEPS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  endif()
  if(ARG_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    valmero_qt_pch(${target})
    get_filename_component(_leaf ${CMAKE_CURRENT_SOURCE_DIR} NAME)
    if(_leaf STREQUAL "ui")
      valmero_unity(${target})
    endif()
  endif()
  if(ARG_ALIAS)
    add_library(${ARG_ALIAS} ALIAS ${target})
  endif()
endfunction()

# valmero_late_library(<target> <imported library target>)
#   The target calls the library through os::TLateLibrary (platform/os/LateLibrary.h), opened on
#   first use: it takes the library's headers and compile flags, not the library, so the
#   program does not load it (nor what it depends on) at start.
function(valmero_late_library target library)
  # read here, where the imported target is seen; its users elsewhere do not see it
  get_target_property(_inc ${library} INTERFACE_INCLUDE_DIRECTORIES)
  get_target_property(_opt ${library} INTERFACE_COMPILE_OPTIONS)
  if(_inc)
    target_include_directories(${target} SYSTEM PUBLIC ${_inc})
  endif()
  if(_opt)
    target_compile_options(${target} PUBLIC ${_opt})
  endif()
  target_link_libraries(${target} PRIVATE valmero::os)
endfunction()

# valmero_unity(<target>)
#   Unity build of a Qt library (the ui/ folders) or a Qt test suite: its sources compiled a batch at a time, so the Qt and GoogleTest
#   templates a widget frame and a test instantiate are compiled once per batch rather than
#   once per file. A file's anonymous-namespace helpers are seen by the other files of its batch:
#   names must not clash within a target.
set(VALMERO_UNITY_BATCH 8 CACHE STRING "Sources per unity batch of the Qt libraries and test suites (0: off)")
function(valmero_unity target)
  if(VALMERO_UNITY_BATCH GREATER 0)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VALMERO_UNITY_BATCH})
  endif()
endfunction()

# valmero_test(<target> [QT] [OWN_MAIN] [SHARDS <n>] [ISOLATED <patterns...>] [DEPS <targets...>])
#   One GoogleTest executable from every .cpp of the current directory.
#   OWN_MAIN: the suite brings its own main() (e.g. one that creates a QApplication).
#   ctest runs the cases in one process (ctest entry <target>), or in SHARDS processes
#   (GTEST_TOTAL_SHARDS, entries <target>:<i>/<n>) that ctest -j spreads over the cores; a failed
#   entry's output names the failed case. Starting a process per case costs several times the
#   cases themselves. ISOLATED: GoogleTest filter patterns ("Suite.*", "Suite.Case") of the cases
#   that fork, kill or run the test program again as a child: each pattern runs in a process
#   of its own (entry <target>:<pattern>) and the shards leave it out.
function(valmero_test target)
  cmake_parse_arguments(ARG "QT;OWN_MAIN" "SHARDS" "DEPS;ISOLATED" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(${target} ${_src})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} valmero_testsupport GTest::gtest GTest::gmock)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  if(VALMERO_FUZZ)
    # the suites share the fuzz build's libraries; coverage in the tests themselves is waste
    target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
  if(ARG_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    valmero_qt_pch(${target} TEST)
    # Qt's and GoogleTest's templates cost most of a Qt suite's compile time; plain suites
    # gained nothing from batches (measured), so they keep a file per object
    valmero_unity(${target})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # in a batch the cases' fixtures of an anonymous namespace look as if from a header
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()

  set(_env "QT_QPA_PLATFORM=offscreen;VALMERO_DATA_DIR=${VALMERO_DATA_DIR}")
  # a pattern that matches no case (a renamed test) fails instead of passing empty
  set(_none "] 0 tests from 0 test suites ran")
  set(_rest)
  foreach(_p ${ARG_ISOLATED})
    add_test(NAME ${target}:${_p} COMMAND ${target} --gtest_filter=${_p}
      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    set_tests_properties(${target}:${_p} PROPERTIES ENVIRONMENT "${_env}" FAIL_REGULAR_EXPRESSION "${_none}")
    list(APPEND _rest ${_p})
  endforeach()
  set(_filter)
  if(_rest)
    list(JOIN _rest ":" _rest)
    set(_filter --gtest_filter=-${_rest})
  endif()
  if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
    add_test(NAME ${target} COMMAND ${target} ${_filter} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
    set_tests_properties(${target} PROPERTIES ENVIRONMENT "${_env}" FAIL_REGULAR_EXPRESSION "${_none}")
  else()
    math(EXPR _last "${ARG_SHARDS} - 1")
    foreach(_i RANGE ${_last})
      math(EXPR _n "${_i} + 1")
      set(_name ${target}:${_n}/${ARG_SHARDS})
      add_test(NAME ${_name} COMMAND ${target} ${_filter} WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
      set_tests_properties(${_name} PROPERTIES
        ENVIRONMENT "${_env};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${_i}"
        FAIL_REGULAR_EXPRESSION "${_none}")
    endforeach()
  endif()
endfunction()

# valmero_fuzz(<name> <source> DEPS <targets...>)
#   A libFuzzer target, only in the fuzz configuration.
function(valmero_fuzz name source)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  if(VALMERO_FUZZ AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${source})
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  endif()
endfunction()

# valmero_check_features(FEATURES <dirs...> SHARED <dirs...> EXCEPT <dirs...>)
#   Configure-time check that code shared by every edition names nothing of a feature: no
#   file under a SHARED folder (except the EXCEPT ones, the program that brings the features
#   together) includes a header that lives under a FEATURES folder.
function(valmero_check_features)
  cmake_parse_arguments(ARG "" "" "FEATURES;SHARED;EXCEPT" ${ARGN})
  set(_names)
  foreach(_d ${ARG_FEATURES})
    file(GLOB_RECURSE _h CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${_d}/*.h)
    foreach(_f ${_h})
      get_filename_component(_n ${_f} NAME)
      list(APPEND _names ${_n})
    endforeach()
  endforeach()
  if(NOT _names)
    return()
  endif()
  set(_bad)
  foreach(_d ${ARG_SHARED})
    file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${_d}/*.h ${PROJECT_SOURCE_DIR}/${_d}/*.cpp)
    foreach(_f ${_src})
      set(_skip FALSE)
      foreach(_x ${ARG_EXCEPT})
        string(FIND "${_f}" "${PROJECT_SOURCE_DIR}/${_x}/" _at)
        if(_at EQUAL 0)
          set(_skip TRUE)
        endif()
      endforeach()
      if(_skip)
        continue()
      endif()
      file(STRINGS ${_f} _includes REGEX "^#include \"")
      foreach(_i ${_includes})
        string(REGEX REPLACE "^#include \"(.*/)?([^\"/]+)\".*" "\\2" _n "${_i}")
        if(_n IN_LIST _names)
          file(RELATIVE_PATH _rel ${PROJECT_SOURCE_DIR} ${_f})
          list(APPEND _bad "${_rel} includes ${_n}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(_bad)
    list(JOIN _bad "\n  " _text)
    message(FATAL_ERROR "Shared code names a feature (hand it over through its registration instead):\n  ${_text}")
  endif()
endfunction()
