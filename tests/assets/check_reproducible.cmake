# Runs the picture generator into a fresh folder and compares what it draws
# with the committed pictures, byte for byte: the committed files are the
# generator's output, and the generator is deterministic.
#   cmake -DPICGEN=... -DSOURCE_DIR=... -DWORK_DIR=... -P check_reproducible.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
execute_process(
  COMMAND "${PICGEN}" --data "${SOURCE_DIR}/tools/picgen"
          --coast "${SOURCE_DIR}/assets/map/japan-coast.json" --out "${WORK_DIR}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the generator failed (${result}):\n${output}\n${errors}")
endif()
file(GLOB drawn RELATIVE "${WORK_DIR}" "${WORK_DIR}/*.png")
file(GLOB committed RELATIVE "${SOURCE_DIR}/assets/pictures" "${SOURCE_DIR}/assets/pictures/*.png")
list(SORT drawn)
list(SORT committed)
if(NOT drawn STREQUAL committed)
  message(FATAL_ERROR "drawn: ${drawn}\ncommitted: ${committed}")
endif()
list(LENGTH drawn count)
if(count LESS 14)
  message(FATAL_ERROR "only ${count} pictures drawn")
endif()
foreach(name IN LISTS drawn)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
                  "${WORK_DIR}/${name}" "${SOURCE_DIR}/assets/pictures/${name}"
                  RESULT_VARIABLE different)
  if(different)
    message(FATAL_ERROR "${name} differs from the committed picture: run tools/make-pictures")
  endif()
endforeach()
message(STATUS "${count} pictures reproduced byte for byte")
