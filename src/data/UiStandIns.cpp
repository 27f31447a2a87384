#include "src/data/UiStandIns.h"

#include "engine/reflect/Reflect.h"

// Registered under names of their own, so the toolkit's classes can take the
// plain names when they arrive.
using promenade::standin::Image;
using promenade::standin::TextLabel;
REFLECT_CLASS_NAMED(TextLabel, "StandInTextLabel").property("text", &TextLabel::text, &TextLabel::SetText);
REFLECT_CLASS_NAMED(Image, "StandInImage").property("sprite", &Image::sprite, &Image::SetSprite);
