#include "engine/FieldCodec.h"
