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
# valmero_library(<target> [ALIAS <ns::name>] [DEPS <targets...>] [QT])
#   One static library from every .cpp of the current directory, except the
#   ui/ subfolder (which is its own target). Include root is the directory.
function(valmero_library target)
  cmake_parse_arguments(ARG "QT" "ALIAS" "DEPS" ${ARGN})
  file(GLOB _src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT _src)
    # headers only so far
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    if(ARG_DEPS)
      target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    endif()
    if(ARG_ALIAS)
      add_library(${ARG_ALIAS} ALIAS ${target})
    endif()
    return()
  endif()
  add_library(${target} STATIC ${_src})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  endif()
  if(ARG_QT)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    valmero_qt_pch(${target})
  endif()
  if(ARG_ALIAS)
    add_library(${ARG_ALIAS} ALIAS ${target})
  endif()
endfunction()

# valmero_test(<target> [QT] [OWN_MAIN] [DEPS <targets...>])
#   One GoogleTest executable from every .cpp of the current directory.
#   OWN_MAIN: the suite brings its own main() (e.g. one that creates a QApplication).
function(valmero_test target)
  cmake_parse_arguments(ARG "QT;OWN_MAIN" "" "DEPS" ${ARGN})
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
  endif()
  gtest_discover_tests(${target}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VALMERO_DATA_DIR=${VALMERO_DATA_DIR}"
    DISCOVERY_TIMEOUT 60)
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
