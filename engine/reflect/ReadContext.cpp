/*
 * Tracks where reading is (file, line index, JSON path, scene object) and stamps each reported
 * problem with it. References and deferred actions are queued with a copy of that location, and
 * Finish later goes back to it before handling each one, so late problems still name the place
 * they came from. The scopes move the location and put it back when they end.
 */
#include "engine/reflect/ReadContext.h"

#include "engine/core/Object.h"
#include "engine/reflect/JsonLines.h"

namespace engine::reflect {

void ReadContext::SetSource(std::string file, const JsonLines* lines) {
  _file = std::move(file);
  // Only the pointer is kept, and queued entries copy it, so the index must live until Finish has
  // handled them.
  _lines = lines;
  _path.clear();
  _object.clear();
}

ReadContext::SourceScope::SourceScope(ReadContext& context, std::string file, const JsonLines* lines)
    : _context(context), _file(context._file), _lines(context._lines), _path(context._path), _object(context._object) {
  _context.SetSource(std::move(file), lines);
}

ReadContext::SourceScope::~SourceScope() { _context.Restore({_file, _lines, _path, _object}); }

void ReadContext::Report(std::string message) {
  // A path the index lacks, such as a missing field's, gets the place of its nearest indexed
  // ancestor.
  const TextPlace place = _lines ? _lines->PlaceOf(_path) : TextPlace{};
  _problems->push_back({_file, place.line, _path, std::move(message), place.column, _object});
}

void ReadContext::Expected(std::string_view what, const Json& found) {
  Report("expected " + std::string(what) + ", found " + DescribeJson(found));
}

ReadContext::Scope::Scope(ReadContext& context, std::string_view key)
    : _context(context), _length(context._path.size()) {
  // Escaped as JsonLines escapes its keys, or PlaceOf would not find it: "a/b" adds "/a~1b".
  _context._path += "/" + EscapePointerToken(key);
}

ReadContext::Scope::Scope(ReadContext& context, std::size_t index)
    : _context(context), _length(context._path.size()) {
  _context._path += "/" + std::to_string(index);
}

// Cuts back to the length at entry ("/objects/0" to 8 characters, "/objects"), so scopes must end
// in reverse order.
ReadContext::Scope::~Scope() { _context._path.resize(_length); }

ReadContext::ObjectScope::ObjectScope(ReadContext& context, std::string_view name)
    : _context(context), _length(context._object.size()) {
  if (!_context._object.empty()) _context._object += '/';
  _context._object += name;
}

ReadContext::ObjectScope::~ObjectScope() { _context._object.resize(_length); }

void ReadContext::ReadReference(const Json& reference, ReferenceSlot slot) {
  if (reference.is_null()) {
    slot.assign(nullptr);
    return;
  }
  _references.push_back({Here(), reference, std::move(slot)});
}

void ReadContext::Defer(std::function<void()> action) { _actions.push_back({Here(), std::move(action)}); }

void ReadContext::Restore(const Location& at) {
  _file = at.file;
  _lines = at.lines;
  _path = at.path;
  _object = at.object;
}

void ReadContext::ResolvePending() {
  // Resolving may queue more (a template built on first reference).
  while (!_references.empty()) ResolveBatch();
}

void ReadContext::ResolveBatch() {
  // Moved out first, since Resolve may queue more references while this loop runs; those wait for
  // the next batch.
  auto references = std::move(_references);
  _references.clear();
  for (auto& pending : references) {
    Restore(pending.at);
    Resolution found = Resolve(pending.reference, pending.slot);
    if (found.explained) continue;
    if (!found.error.empty()) {
      Report(found.error);
    } else if (!pending.slot.assign(found.object)) {
      Report("expected a reference to " + pending.slot.typeName + ", found " + found.object->TypeName() + " \"" +
             found.object->name() + "\"");
    }
  }
}

void ReadContext::Finish() {
  // Handling the queues moves the location about, so the caller's is put back at the end.
  Location outer = Here();
  while (!_references.empty() || !_actions.empty()) {
    ResolvePending();
    // An action may queue references (a response's fixed argument); those are
    // resolved before the next action runs.
    if (!_actions.empty()) {
      // Taken off the queue before it runs; whatever it defers goes behind the actions already
      // waiting.
      PendingAction next = std::move(_actions.front());
      _actions.pop_front();
      Restore(next.at);
      next.action();
    }
  }
  Restore(outer);
}

// The base class refuses each reference that reaches it; null ones were already cleared in
// ReadReference.
Resolution ReadContext::Resolve(const Json&, const ReferenceSlot&) {
  return {nullptr, "references cannot be resolved here"};
}

}  // namespace engine::reflect
