# SPDX-FileCopyrightText: 2026 Skyway Stunts developers
# SPDX-License-Identifier: MIT
# Regenerates the toy car into OUT_DIR and checks it matches the committed ASSET byte for byte.
file(REMOVE_RECURSE "${OUT_DIR}")
execute_process(COMMAND "${MODELGEN}" "${OUT_DIR}" RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the model generator failed (${result})")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT_DIR}/toy_car.glb" "${ASSET}" RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "toy_car.glb differs from the committed model: run skyway_modelgen assets/models/showcase")
endif()
