#include "engine/Engine.h"
#include "mission/GamePlay.h"
