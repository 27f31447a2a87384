#pragma once
// promenade new <folder> [--from-csv table.csv] [--geojson file.geojson]:
// writes a starter tour that validates, plays on the standard app and passes
// its own demo walk as it is: two places with placeholder panoramas (faces
// labelled with the picture each one stands for), a hotspot with a text, a
// quiz of two questions, French and English, a map layer, and a README that
// says what to replace. Its contents are a table (places.csv) imported into
// assets/, so the author edits the table and imports it again.
#include <ostream>

namespace promenade {

// 0 written, 1 a table or file that could not be used (the folder is then
// removed), 2 bad arguments or a folder that already holds files.
int RunNewTourCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace promenade
