#pragma once
// Identity and liveness of everything the engine owns: scene objects,
// components and assets. A destroyed object stays in memory only as long as
// its owner keeps it; references test liveness through a shared flag.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

namespace detail {
struct Liveness {
  bool alive = true;
};
}  // namespace detail

class Object {
 public:
  explicit Object(std::string name = {});
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  std::uint64_t instanceId() const { return _instanceId; }
  bool destroyed() const { return !_liveness->alive; }

  // The short type name used in logs and exception reports ("Pano").
  std::string TypeName() const;

  const std::shared_ptr<detail::Liveness>& liveness() const { return _liveness; }

 protected:
  // Owners call this when destruction takes effect, before the memory goes.
  void MarkDestroyed() { _liveness->alive = false; }
  friend class World;

 private:
  std::string _name;
  std::uint64_t _instanceId;
  std::shared_ptr<detail::Liveness> _liveness;
};

// Strips namespaces and template noise from a demangled C++ type name.
std::string ShortTypeName(const std::type_info& type);

}  // namespace engine
