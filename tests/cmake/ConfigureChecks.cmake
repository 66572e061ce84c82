# cmake -DVALMERO_CMAKE_DIR=<cmake/> -DWORK_DIR=<scratch> -DGENERATOR=<g> -DCXX=<compiler>
#   -P ConfigureChecks.cmake
# Writes a small tree shaped as the program's (platform and model libraries, a shared windows
# library, the shell app/ with its windows app/ui, a feature with its windows) that calls the
# link checks, plants links per case and configures it: the tree as written passes, a planted
# link that breaks a rule fails the configure with the chain of links named.
cmake_minimum_required(VERSION 3.25)
set(_src ${WORK_DIR}/src)
set(_bin ${WORK_DIR}/build)
file(REMOVE_RECURSE ${WORK_DIR})

# <folder>|<target>|<links, comma-separated>
set(_libs
  "platform|planted_platform|"
  "model|planted_model|planted::platform"
  "controls/ui|planted_controls_ui|planted::platform"
  "app|planted_app|planted::platform"
  "app/ui|planted_app_ui|planted::app,planted::controls_ui"
  "feature|planted_feature|planted::platform"
  "feature/ui|planted_feature_ui|planted::feature,planted::app_ui,planted::controls_ui")
set(_top "cmake_minimum_required(VERSION 3.25)\nproject(planted CXX)\ninclude(${VALMERO_CMAKE_DIR}/Valmero.cmake)\n")
foreach(_lib ${_libs})
  string(REPLACE "|" ";" _lib "${_lib}")
  list(GET _lib 0 _dir)
  list(GET _lib 1 _target)
  string(REPLACE "planted_" "planted::" _alias ${_target})
  list(GET _lib 2 _deps)
  string(REPLACE "," " " _deps "${_deps}")
  file(WRITE ${_src}/${_dir}/lib.cpp "int ${_target}_unused;\n")
  file(WRITE ${_src}/${_dir}/CMakeLists.txt "valmero_library(${_target} ALIAS ${_alias} DEPS ${_deps})\n")
  string(APPEND _top "add_subdirectory(${_dir})\n")
endforeach()
string(APPEND _top [[
foreach(_plant ${PLANT})
  string(REPLACE ">" ";" _plant "${_plant}")
  target_link_libraries(${_plant})
endforeach()
valmero_check_shell_links(SHELL planted_app OWNER app ALLOW planted_feature_ui)
valmero_check_not_linked(LIBRARIES planted_feature FROM planted_controls_ui)
]])
file(WRITE ${_src}/CMakeLists.txt "${_top}")

# <name>|<planted links: target>keyword>library, comma-separated>|what the configure prints
# (nothing: it passes)
set(_cases
  "as written||"
  "logic links the shell|planted_feature>PUBLIC>planted::app|Only app/ links the shell.*planted_feature -> planted_app\n"
  "logic links the shell's windows|planted_feature>PUBLIC>planted::app_ui|planted_feature -> planted_app_ui -> planted_app"
  "a private link to the shell's windows|planted_feature>PRIVATE>planted::app_ui|planted_feature -> planted_app_ui -> planted_app"
  "below, through a feature's windows|planted_model>PUBLIC>planted::feature_ui|planted_model -> planted_feature_ui -> planted_app_ui -> planted_app"
  "allowed windows link the shell directly|planted_feature_ui>PUBLIC>planted::app|planted_feature_ui -> planted_app \\(directly\\)"
  "allowed windows link the shell's windows again|planted_feature_ui>PRIVATE>planted::app_ui,planted_feature_ui>PUBLIC>planted::controls_ui|"
  "a shared library links a feature|planted_controls_ui>PUBLIC>planted::feature|Linked, though reached through the shell's registry:[ \n]*planted_controls_ui -> planted_feature")

set(_failed)
foreach(_case ${_cases})
  string(REPLACE "|" ";" _case "${_case}")
  list(GET _case 0 _name)
  list(GET _case 1 _plant)
  list(GET _case 2 _expect)
  string(REPLACE "," ";" _plant "${_plant}")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${_src} -B ${_bin} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX} "-DPLANT=${_plant}"
    RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  if(NOT _expect AND NOT _rc EQUAL 0)
    list(APPEND _failed "${_name}: the configure failed:\n${_out}")
  elseif(_expect AND _rc EQUAL 0)
    list(APPEND _failed "${_name}: the configure passed")
  elseif(_expect AND NOT _out MATCHES "${_expect}")
    list(APPEND _failed "${_name}: no \"${_expect}\" in:\n${_out}")
  endif()
endforeach()
if(_failed)
  list(JOIN _failed "\n" _text)
  message(FATAL_ERROR "${_text}")
endif()
