#pragma once
// What reading JSON into objects needs besides the JSON: a place to report
// problems at the current JSON path, and the resolution of references.
// References are resolved once the whole document (or tour) has been read, so
// they may point forward; then the deferred actions run (map insertions,
// property setters, response bindings) in the order they were queued.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/reflect/Json.h"
#include "engine/reflect/Problem.h"

namespace engine {

class Object;

namespace reflect {

class JsonLines;

// A field of type Ref<T> waiting for its target.
struct ReferenceSlot {
  std::type_index type;   // T
  std::string typeName;   // for messages
  // Stores the target; false when the target is not a T (then nothing changes).
  std::function<bool(Object*)> assign;
};

// The outcome of looking up a reference: an object, or what went wrong.
struct Resolution {
  Object* object = nullptr;
  std::string error;
  // The target is missing for a cause already reported (its file did not
  // parse): nothing more is said, and the field stays empty.
  bool explained = false;
};

class ReadContext {
 public:
  explicit ReadContext(Problems& problems) : _problems(&problems) {}
  virtual ~ReadContext() = default;
  ReadContext(const ReadContext&) = delete;
  ReadContext& operator=(const ReadContext&) = delete;

  // The file now being read, and where its JSON paths are in its text.
  void SetSource(std::string file, const JsonLines* lines = nullptr);
  const std::string& file() const { return _file; }

  // Reads another file for a while (a template met while resolving), then
  // comes back to the file, line index and path it was at.
  class SourceScope {
   public:
    SourceScope(ReadContext& context, std::string file, const JsonLines* lines);
    ~SourceScope();
    SourceScope(const SourceScope&) = delete;
    SourceScope& operator=(const SourceScope&) = delete;

   private:
    ReadContext& _context;
    std::string _file;
    const JsonLines* _lines;
    std::string _path;
    std::string _object;
  };

  // Problems are reported at the current JSON path.
  void Report(std::string message);
  // "expected <what>, found <description of value>"
  void Expected(std::string_view what, const Json& found);
  Problems& problems() { return *_problems; }
  std::size_t problemCount() const { return _problems->size(); }

  // Keeps track of the JSON path while reading nested values.
  class Scope {
   public:
    Scope(ReadContext& context, std::string_view key);
    Scope(ReadContext& context, std::size_t index);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ReadContext& _context;
    std::size_t _length;
  };
  const std::string& path() const { return _path; }

  // The scene object being read, named by its path from its top object
  // ("Canvas/MapView/TopBar"), for problems within it.
  class ObjectScope {
   public:
    ObjectScope(ReadContext& context, std::string_view name);
    ~ObjectScope();
    ObjectScope(const ObjectScope&) = delete;
    ObjectScope& operator=(const ObjectScope&) = delete;

   private:
    ReadContext& _context;
    std::size_t _length;
  };
  const std::string& objectPath() const { return _object; }

  // Queues a reference for resolution; null JSON clears the field at once.
  void ReadReference(const Json& reference, ReferenceSlot slot);
  // Runs after every queued reference has been resolved.
  void Defer(std::function<void()> action);
  // Resolves queued references and runs deferred actions until none are left.
  void Finish();

 protected:
  // How a reference is found; the asset store and the cloner override it.
  virtual Resolution Resolve(const Json& reference, const ReferenceSlot& slot);

 private:
  struct Location {
    std::string file;
    const JsonLines* lines;
    std::string path;
    std::string object;
  };
  struct PendingReference {
    Location at;
    Json reference;
    ReferenceSlot slot;
  };
  struct PendingAction {
    Location at;
    std::function<void()> action;
  };
  Location Here() const { return {_file, _lines, _path, _object}; }
  void Restore(const Location& at);
  void ResolvePending();
  void ResolveBatch();

  Problems* _problems;
  std::string _file;
  const JsonLines* _lines = nullptr;
  std::string _path;
  std::string _object;
  std::vector<PendingReference> _references;
  std::deque<PendingAction> _actions;
};

}  // namespace reflect
}  // namespace engine
