# The fuzz targets whose readers take a path keep their files in the temporary folder the
# environment names and leave none behind: each runs its corpus with TMPDIR set to a fresh
# folder, which must be empty afterwards; with TMPDIR naming no folder, it must say so instead
# of writing elsewhere.
# cmake -DBINARY_DIR=<build> -DSOURCE_DIR=<tests/fuzz> -DTARGETS=<a;b> -P TempFiles.cmake
# Qt's own runtime folder (the picture targets start an application) is no file of a target
set(_runtime ${BINARY_DIR}/fuzz-tempfiles-runtime)
file(MAKE_DIRECTORY ${_runtime})
file(CHMOD ${_runtime} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
foreach(_t ${TARGETS})
  set(_tmp ${BINARY_DIR}/fuzz-tempfiles/${_t})
  file(REMOVE_RECURSE ${_tmp})
  file(MAKE_DIRECTORY ${_tmp})
  # given files, a target runs each once and ends
  file(GLOB _inputs ${SOURCE_DIR}/corpus/${_t}/*)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${_tmp} XDG_RUNTIME_DIR=${_runtime} ${BINARY_DIR}/${_t} ${_inputs}
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  if(NOT _rc EQUAL 0)
    message(FATAL_ERROR "${_t} failed on its corpus (${_rc}):\n${_out}")
  endif()
  file(GLOB _left ${_tmp}/*)
  if(_left)
    message(FATAL_ERROR "${_t} left files in TMPDIR: ${_left}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${_tmp}/missing XDG_RUNTIME_DIR=${_runtime} ${BINARY_DIR}/${_t} ${_inputs}
                  RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  string(FIND "${_out}" "can be made in ${_tmp}/missing" _said)
  if(_rc EQUAL 0 OR _said EQUAL -1)
    message(FATAL_ERROR "${_t} does not keep to TMPDIR (${_rc}):\n${_out}")
  endif()
  file(REMOVE_RECURSE ${_tmp})
endforeach()
