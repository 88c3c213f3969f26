#include "render/Window.h"
#include "GameTypes.h"
