# The include rules of the layers, checked on every #include line of platform/, game/ and app/:
# arrows point down only. Run as
#   cmake -DSOURCE_DIR=<tree> -P cmake/CheckIncludes.cmake
# It prints every include that breaks a rule and fails if there is one.
#
# To add a folder: give its headers a home in HEADER_HOMES (the first match of the include path
# wins, so longer prefixes come first) and say what it may include in MAY_INCLUDE_<folder>.

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckIncludes: pass -DSOURCE_DIR=<the source tree>")
endif()

# "include path prefix=folder": where the headers named by that prefix live.
set(HEADER_HOMES
  "engine/physics/=platform/physics"
  "engine/=platform/engine"
  "shooter/=platform/shooter"
  "touch/=platform/touch"
  "tween/=platform/tween"
  "render/=platform/render"
  "nrbf/=platform/nrbf"
  "demo/=platform/demo"
  "adsdk/=platform/adsdk"
  "rating/=platform/rating"
  "linktext/=platform/linktext"
  "core/=game"
  "mission/=game"
  "menus/=game"
  "ads/=game"
  "actors/=game"
  "story/=game"
  "props/=game"
  "GameTypes.h=game"
)

# What each folder may include besides itself. A folder of the tree not named here includes
# nothing of the others.
set(MAY_INCLUDE_platform/physics "")
set(MAY_INCLUDE_platform/nrbf "")
set(MAY_INCLUDE_platform/render "")
set(MAY_INCLUDE_platform/engine "platform/physics")
set(MAY_INCLUDE_platform/shooter "platform/engine;platform/physics")
set(MAY_INCLUDE_platform/touch "platform/engine;platform/physics")
set(MAY_INCLUDE_platform/tween "platform/engine;platform/physics")
set(MAY_INCLUDE_platform/adsdk "platform/engine;platform/physics")
set(MAY_INCLUDE_platform/rating "platform/engine;platform/physics")
set(MAY_INCLUDE_platform/linktext "platform/engine;platform/physics;platform/render")
set(MAY_INCLUDE_platform/demo "platform/engine;platform/physics;platform/shooter;platform/touch;platform/tween")
set(MAY_INCLUDE_game
    "platform/engine;platform/physics;platform/shooter;platform/touch;platform/tween;platform/nrbf;platform/adsdk;platform/rating;platform/linktext")
set(MAY_INCLUDE_app "*")

# Libraries outside the tree that only some folders may include: "regex of the include path=folders"
# (folders separated by commas).
set(EXTERNAL_RULES
  "^(SDL|SDL2/|GL/|epoxy/|imgui_impl_)=app,platform/render"
  "^(bt[A-Z]|BulletCollision/|BulletDynamics/|LinearMath/|Recast|Detour)=platform/physics"
  "^tweeny/=platform/tween"
)

# Component headers stay free of the JSON library: among the headers other code includes (a kit's
# include/ folder, the game's headers), only these name it, directly or through the engine's JSON
# headers. The engine's and the kits' private headers under src/ may.
set(JSON_HEADERS
  "platform/engine/include/engine/Json.h"
  "platform/engine/include/engine/JsonFwd.h"
  "platform/engine/include/engine/FieldCodec.h"
  "platform/engine/include/engine/Driver.h"
  "platform/engine/include/engine/StyleLibrary.h"
  "platform/engine/include/engine/SceneOutline.h"
  "platform/engine/include/engine/SceneWriter.h"
  "platform/engine/include/engine/KeyMap.h"
  "game/core/GameDataJson.h"
)
set(JSON_INCLUDE "^(nlohmann/|engine/Json\\.h$|engine/JsonFwd\\.h$|engine/FieldCodec\\.h$)")

# The folder a file of the tree belongs to: platform/<kit>, game or app.
function(folder_of path out)
  if(path MATCHES "^(platform/[^/]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(path MATCHES "^(game|app)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

function(home_of header out)
  foreach(entry IN LISTS HEADER_HOMES)
    string(FIND "${entry}" "=" eq)
    string(SUBSTRING "${entry}" 0 ${eq} prefix)
    math(EXPR after "${eq} + 1")
    string(SUBSTRING "${entry}" ${after} -1 folder)
    string(FIND "${header}" "${prefix}" at)
    if(at EQUAL 0)
      set(${out} "${folder}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

set(broken "")
file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/platform/*" "${SOURCE_DIR}/game/*" "${SOURCE_DIR}/app/*")
list(FILTER files INCLUDE REGEX "\\.(h|hpp|cpp|cc)$")
list(SORT files)
foreach(file IN LISTS files)
  folder_of("${file}" from)
  if(from STREQUAL "")
    continue()
  endif()
  set(allowed "${MAY_INCLUDE_${from}}")
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "include[ \t]*[<\"]([^>\"]+)[>\"]")
      continue()
    endif()
    set(header "${CMAKE_MATCH_1}")
    # Headers of the tree.
    home_of("${header}" home)
    if(NOT home STREQUAL "" AND NOT home STREQUAL from AND NOT allowed STREQUAL "*")
      list(FIND allowed "${home}" found)
      if(found EQUAL -1)
        list(APPEND broken "${file}: includes \"${header}\" of ${home}, which ${from} may not include")
      endif()
    endif()
    # JSON in the headers others include.
    if(header MATCHES "${JSON_INCLUDE}" AND file MATCHES "\\.h$" AND (file MATCHES "^platform/[^/]+/include/" OR file MATCHES "^game/"))
      list(FIND JSON_HEADERS "${file}" found)
      if(found EQUAL -1)
        list(APPEND broken "${file}: includes <${header}>, which a header other code includes may not (JSON_HEADERS)")
      endif()
    endif()
    # Libraries outside the tree.
    foreach(rule IN LISTS EXTERNAL_RULES)
      string(FIND "${rule}" "=" eq)
      string(SUBSTRING "${rule}" 0 ${eq} pattern)
      math(EXPR after "${eq} + 1")
      string(SUBSTRING "${rule}" ${after} -1 owner_text)
      string(REPLACE "," ";" owners "${owner_text}")
      if(header MATCHES "${pattern}")
        list(FIND owners "${from}" found)
        if(found EQUAL -1)
          list(APPEND broken "${file}: includes <${header}>, which only ${owner_text} may include")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

if(broken)
  list(LENGTH broken count)
  foreach(line IN LISTS broken)
    message("${line}")
  endforeach()
  message(FATAL_ERROR "${count} include(s) against the layer rules (cmake/CheckIncludes.cmake)")
endif()
message("include rules: ${SOURCE_DIR} keeps them")
