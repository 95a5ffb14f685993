# Renders each of NAMES alone with CLIPGEN into OUT and compares the file with
# the one in REFERENCE.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
foreach(name IN LISTS NAMES)
  execute_process(COMMAND ${CLIPGEN} --only ${name} --out ${OUT} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "clipgen --only ${name} failed: ${rc}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name}.wav ${REFERENCE}/${name}.wav
                  RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "${name}.wav rendered alone differs from the build's")
  endif()
endforeach()
