# Runs the include check on the tree `upward/` and expects exactly its broken includes (upward
# arrows, SDL outside the renderer, JSON in headers others include), and none of the allowed ones,
# to be reported.
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${FIXTURE} -P ${CHECKER}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(status EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with upward includes:\n${out}")
endif()
set(expected
  "platform/shooter/src/Upward.cpp: includes \"mission/GamePlay.h\" of game, which platform/shooter may not include"
  "platform/engine/src/Sideways.cpp: includes <SDL.h>, which only app,platform/render may include"
  "platform/engine/src/Sideways.cpp: includes \"shooter/FPSPlayer.h\" of platform/shooter, which platform/engine may not include"
  "game/core/Drawing.cpp: includes \"render/Window.h\" of platform/render, which game may not include"
  "platform/engine/include/engine/Leaky.h: includes <nlohmann/json.hpp>, which a header other code includes may not"
  "game/mission/Leaky.h: includes <engine/FieldCodec.h>, which a header other code includes may not"
  "6 include(s) against the layer rules")
foreach(line IN LISTS expected)
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "not reported: ${line}\n--- the check said:\n${out}")
  endif()
endforeach()
message("the check reports the upward includes and only them")
