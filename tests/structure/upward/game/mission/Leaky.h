#pragma once
#include "engine/FieldCodec.h"
