#pragma once
// The response type of fields that call with one 32-bit float argument.
#include "engine/events/Response.h"

namespace promenade {

class FloatResponse : public engine::Response<float> {};

}  // namespace promenade
