#pragma once
// The stored half of a Response: calls read from tour data, each a target, a
// method found through the type registry and, for one-argument methods,
// a fixed argument, the argument the response is invoked with, or the value a
// registered getter of another object gives when the call runs
// ({"$get": "AttachedVideo", "$of": <reference>}).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/reflect/GetterInfo.h"
#include "engine/reflect/MethodInfo.h"
#include "engine/reflect/ReadContext.h"
#include "engine/reflect/WriteContext.h"

namespace engine {

// What a one-argument response passes to its calls: the stored form of its
// argument (engine/reflect/Argument.h) and how data describes it.
struct InvokeArgument {
  std::type_index type;
  std::string typeName;
};

struct PersistentCall {
  Ref<Object> target;
  const reflect::MethodInfo* method = nullptr;
  std::shared_ptr<void> argument;  // the fixed argument, when there is one
  bool passesInvokeArgument = false;
  // The argument read when the call runs: source's getter.
  Ref<Object> source;
  const reflect::GetterInfo* getter = nullptr;
};

class PersistentCalls {
 public:
  const std::vector<PersistentCall>& calls() const { return _calls; }
  std::size_t size() const { return _calls.size(); }

  // Adds a call as data would. Returns what is wrong (and adds nothing), or
  // an empty string. fixedArgument: the stored form of the method's
  // argument, or null for none.
  std::string Add(Object& target, std::string_view method, std::shared_ptr<void> fixedArgument,
                  const std::optional<InvokeArgument>& invokeArgument);

  // Adds a call whose argument is the named getter's value on source, read
  // when the call runs. Returns what is wrong (and adds nothing), or empty.
  std::string AddWithGetter(Object& target, std::string_view method, Object& source, std::string_view getter);

  // Calls in order; a call whose target (or getter's source) is gone is
  // skipped, and one that throws is reported and the next call runs.
  void Run(const void* invokeArgument) const;

  // A list of {"target": <reference>, "method": "Name", "arg": <value>}.
  void Read(const Json& json, reflect::ReadContext& context, const std::optional<InvokeArgument>& invokeArgument);
  Json Write(reflect::WriteContext& context) const;

 private:
  std::vector<PersistentCall> _calls;
};

}  // namespace engine
