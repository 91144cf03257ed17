# SPDX-FileCopyrightText: 2026 Skyway Stunts developers
# SPDX-License-Identifier: MIT
# Regenerates every clip into OUT_DIR and checks each matches the committed file in ASSET_DIR.
file(REMOVE_RECURSE "${OUT_DIR}")
execute_process(COMMAND "${SOUNDGEN}" "${OUT_DIR}" RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "soundgen failed (${result})")
endif()
file(GLOB generated RELATIVE "${OUT_DIR}" "${OUT_DIR}/*.wav")
file(GLOB committed RELATIVE "${ASSET_DIR}" "${ASSET_DIR}/*.wav")
list(SORT generated)
list(SORT committed)
if(NOT generated STREQUAL committed)
  message(FATAL_ERROR "clip sets differ:\n generated: ${generated}\n committed: ${committed}")
endif()
foreach(name IN LISTS generated)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT_DIR}/${name}" "${ASSET_DIR}/${name}"
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "${name} differs from the committed clip: regenerate assets/sounds")
  endif()
endforeach()
