#include <SDL.h>
#include "mission/GamePlay.h"
#include "render/Window.h"
