/*
 * Registers the response and Invoke, so scene data can reach both.
 */
#include "src/ui/ResponseHolder.h"

#include "engine/reflect/Reflect.h"

using promenade::ResponseHolder;
REFLECT_CLASS(ResponseHolder, engine::Component)
    .field("response", &ResponseHolder::response)
    .method("Invoke", &ResponseHolder::Invoke);
