/*
 * Registers a timed transition that adds no behaviour to its base.
 */
#include "src/interactive/transitions/DelayTransition.h"

#include "engine/reflect/Reflect.h"

REFLECT_CLASS(tavrel::transitions::DelayTransition, tavrel::transitions::TimeBasedTransition);
