#pragma once
// promenade docs [-o FILE]: the reference of every class a tour file sets
// (data assets, scene components and the records inside them), made from
// the classes' registrations, so it cannot drift from the code: each field
// with the value it takes and its default, and the methods a response may
// call. docs/fields.md is its output.
#include <ostream>
#include <string>

namespace promenade {

std::string FieldReference();
int RunFieldDocsCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace promenade
