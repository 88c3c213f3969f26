#include <SDL.h>
#include "engine/physics/PhysicsWorld.h"
#include "shooter/FPSPlayer.h"
