# Proves the layers are enforced by the build itself: the probe that includes only folders below
# combat builds, and the probe that includes the units (above combat) fails on that include.
# Run as: cmake -DBUILD_DIR=... -P check.cmake
function(probe target out_result out_log)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${target}
                  RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_log} "${log}" PARENT_SCOPE)
endfunction()

probe(outpost_layer_probe_downward down_result down_log)
if(NOT down_result EQUAL 0)
  message(FATAL_ERROR "the downward probe should build in the combat layer, but failed:\n${down_log}")
endif()
probe(outpost_layer_probe_upward up_result up_log)
if(up_result EQUAL 0)
  message(FATAL_ERROR "the upward include units/soldier.h built in the combat layer: the layers are not enforced")
endif()
if(NOT up_log MATCHES "upward_include\\.cpp:[0-9]+:[0-9]+: fatal error: units/soldier\\.h")
  message(FATAL_ERROR "the upward probe failed, but not on its planted include:\n${up_log}")
endif()
message(STATUS "layer check: the downward probe builds; units/soldier.h is refused in the combat layer")
