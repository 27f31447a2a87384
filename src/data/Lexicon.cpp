/*
 * Registers the word list so its entries can be filled by name.
 */
#include "src/data/Lexicon.h"

#include "engine/reflect/Reflect.h"

using promenade::Lexicon;
REFLECT_CLASS(Lexicon, promenade::DataObject).field("_entries", &Lexicon::_entries);
