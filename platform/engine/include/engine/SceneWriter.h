#pragma once
// The one style of scene, template and level files: what `torvane --format-content` rewrites every
// file in, and what the inspector's "save scene" writes.
//
// {
//  "comment": "…",
//  "objects": [
//   {"id": "wall", "template": "prefabs/Wall", "parent": "level", "style": "Sand", "position": [0, 0, 4]},
//   {"id": "gate", "name": "Gate", "parent": "level", "position": [0, 0, 14], "components": [
//     {"type": "BoxCollider", "fields": {"isTrigger": true, "size": [4, 3, 3]}},
//     {"type": "TriggerEvent", "fields": {"triggerAction": "Action"}}
//   ]}
//  ]
// }
//
// One object a line, its components one a line below it; keys in one order (objects: id,
// template, name, tag, active, parent, style, position, rotation, scale, overrides, components;
// components: type, enabled, style, fields), fields and value records in the order their type
// declares them, values as authored (styles, overrides and references are written as the file
// names them; nothing is expanded). A component or a copy's overrides too long for a line of 120
// columns take a line per field or per overridden object. What says nothing is left out: empty
// component lists and fields, "enabled": true.
#include <string>

#include "engine/Json.h"

namespace engine {

class Engine;

// The canonical text of a file's document ({"comment", "objects"}, as read).
std::string formatObjectFile(Engine& engine, const Json& doc);

// Rewrites a file's text in the canonical style. Throws SceneError (naming `fileName`) when the
// engine refuses the file, or when the rewritten text would not read as the same objects.
std::string formatObjectText(Engine& engine, const std::string& text, const std::string& fileName);

}  // namespace engine
