#include "engine/Engine.h"
#include "shooter/Hooks.h"
#include "core/GameData.h"
#include <nlohmann/json.hpp>
