/*
 * Keeps a list of calls to reflected methods, bound by name when they are added and run in order
 * later. A call's argument is a fixed value, the value passed to Run, or the result of a getter on
 * another object. Adding from code and reading from JSON share the same binding checks, so a call
 * is stored only once its method is found. Read checks shapes at once but defers binding until
 * references have resolved, then replaces the whole list in one last step; Write produces the same
 * JSON form.
 */
#include "engine/events/PersistentCalls.h"

#include "engine/core/Log.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {

// "<Type>.<Method> on \"<object>\"", as the World reports component hooks.
std::string CallContext(const Object& target, const reflect::MethodInfo& method) {
  // A component is reported under the name of the game object it sits on, any other object under
  // its own.
  auto* component = dynamic_cast<const Component*>(&target);
  const std::string& name = component ? component->gameObject().name() : target.name();
  return target.TypeName() + "." + method.name() + " on \"" + name + "\"";
}

// The outcome of Bind: an empty problem means that method is set, otherwise method is null and
// problem holds the text to report.
struct Binding {
  const reflect::MethodInfo* method = nullptr;
  bool passesInvokeArgument = false;
  std::string problem;
};

// How a call to the named method binds, given whether data fixes its argument.
Binding Bind(const Object& target, std::string_view name, bool hasFixedArgument,
             const std::optional<InvokeArgument>& invokeArgument) {
  // A type without class info ends up as an unknown method, reported under its C++ type name.
  const reflect::ClassInfo* info = reflect::Registry::Instance().ClassOf(target);
  const reflect::MethodInfo* method = info ? info->FindMethod(name) : nullptr;
  std::string className = info ? info->name() : target.TypeName();
  if (!method) return {nullptr, false, "unknown method \"" + std::string(name) + "\" of " + className};
  std::string called = "the method \"" + method->name() + "\" of " + className;
  // A method without a parameter fits any response, since the value passed to Run is simply not
  // handed on; a fixed argument, though, would be lost, so it is refused.
  if (method->arity() == 0) {
    if (hasFixedArgument) return {nullptr, false, called + " takes no argument"};
    return {method, false, ""};
  }
  // The type of a fixed argument is not checked here. Read builds it with the parameter's own
  // reader and AddWithGetter compares types in BindGetter, while callers of Add must supply the
  // right type themselves.
  if (hasFixedArgument) return {method, false, ""};
  if (!invokeArgument) return {nullptr, false, called + " takes " + method->argument()->typeName + ": give it an \"arg\""};
  if (invokeArgument->type != method->argument()->type)
    return {nullptr, false, called + " takes " + method->argument()->typeName + " and this response passes " +
                                invokeArgument->typeName + ": give it an \"arg\""};
  return {method, true, ""};
}

struct GetterBinding {
  const reflect::GetterInfo* getter = nullptr;
  std::string problem;
};

// Whether the method takes what the source's getter gives.
GetterBinding BindGetter(const reflect::MethodInfo& method, const Object& source, std::string_view name) {
  const reflect::ClassInfo* info = reflect::Registry::Instance().ClassOf(source);
  const reflect::GetterInfo* getter = info ? info->FindGetter(name) : nullptr;
  std::string className = info ? info->name() : source.TypeName();
  if (!getter) return {nullptr, "unknown getter \"" + std::string(name) + "\" of " + className};
  // The types must be identical; nothing is converted. The method must have a parameter, which
  // both callers ensure by first calling Bind with hasFixedArgument true, as that refuses methods
  // without one.
  if (getter->type() != method.argument()->type)
    return {nullptr, "the method \"" + method.name() + "\" takes " + method.argument()->typeName + " and the getter \"" +
                         getter->name() + "\" of " + className + " gives " + getter->typeName()};
  return {getter, ""};
}

// Decides how "arg" is read: an object with a "$get" key names a getter, and any other JSON is a
// literal value for the method's parameter.
bool IsGetterArgument(const Json& argument) { return argument.is_object() && argument.contains("$get"); }

// {"$get": "Name", "$of": <reference>}: checks its shape and resolves the
// source into `source` later. False, reported, when the shape is wrong.
bool ReadGetterSource(const Json& argument, Ref<Object>& source, reflect::ReadContext& context) {
  reflect::ReadContext::Scope at(context, "arg");
  // An unknown key is reported but does not by itself reject the argument.
  for (const auto& [key, value] : argument.items())
    if (key != "$get" && key != "$of") {
      reflect::ReadContext::Scope inner(context, key);
      context.Report("unknown key \"" + key + "\" in a getter argument; expected \"$get\" and \"$of\"");
    }
  if (!argument["$get"].is_string()) {
    reflect::ReadContext::Scope inner(context, "$get");
    context.Expected("a getter name", argument["$get"]);
    return false;
  }
  if (!argument.contains("$of") || argument["$of"].is_null()) {
    reflect::ReadContext::Scope inner(context, "$of");
    context.Expected("a reference to the object the getter reads", nullptr);
    return false;
  }
  reflect::ReadContext::Scope inner(context, "$of");
  // The callback writes through a reference to source, so the caller's Ref must stay in place
  // until it has run. Read passes a field of its shared pending list for this reason.
  context.ReadReference(argument["$of"], {std::type_index(typeid(Object)), "Object", [&source](Object* found) {
                                            source = Ref<Object>(found);
                                            return true;
                                          }});
  return true;
}

}  // namespace

// Returns an empty string on success, otherwise the problem, in which case nothing is stored.
std::string PersistentCalls::AddWithGetter(Object& target, std::string_view method, Object& source,
                                           std::string_view getter) {
  // The getter counts as a fixed argument: methods without a parameter are refused, and no value
  // from Run is needed.
  Binding binding = Bind(target, method, true, std::nullopt);
  if (!binding.problem.empty()) return binding.problem;
  GetterBinding read = BindGetter(*binding.method, source, getter);
  if (!read.problem.empty()) return read.problem;
  _calls.push_back({Ref<Object>(target), binding.method, nullptr, false, Ref<Object>(source), read.getter});
  return {};
}

// A null fixedArgument means that none was given, so a method with a parameter then needs an
// invokeArgument of exactly its type. As in AddWithGetter, the returned text is empty on success.
std::string PersistentCalls::Add(Object& target, std::string_view method, std::shared_ptr<void> fixedArgument,
                                 const std::optional<InvokeArgument>& invokeArgument) {
  Binding binding = Bind(target, method, fixedArgument != nullptr, invokeArgument);
  if (!binding.problem.empty()) return binding.problem;
  _calls.push_back({Ref<Object>(target), binding.method, std::move(fixedArgument), binding.passesInvokeArgument, {}, nullptr});
  return {};
}

// invokeArgument is untyped, so it must point to a value of the type the calls were bound with; it
// may be null when no call passes it on.
void PersistentCalls::Run(const void* invokeArgument) const {
  // By index: a call may add calls to this response.
  for (std::size_t i = 0; i < _calls.size(); ++i) {
    const PersistentCall& call = _calls[i];
    Object* target = call.target.get();
    // A call whose target is gone is skipped and the ones after it still run.
    if (!target) continue;
    // Stays null for a method without a parameter; a getter's result replaces it below.
    const void* argument = call.passesInvokeArgument ? invokeArgument : call.argument.get();
    // Catching inside the loop confines a failure to its own call. An exception from the getter is
    // caught here too and reported under the method's name.
    try {
      // Declared outside the getter branch because it owns the value that argument points to,
      // which must live until Invoke returns.
      std::shared_ptr<void> read;
      if (call.getter) {
        const Object* source = call.source.get();
        // Without its source the method has no argument to get, so the call is skipped.
        if (!source) continue;
        read = call.getter->Get(*source);
        argument = read.get();
      }
      call.method->Invoke(*target, argument);
    } catch (const std::exception& error) {
      LogException(error, CallContext(*target, *call.method));
    } catch (...) {
      LogException(std::runtime_error("unknown exception"), CallContext(*target, *call.method));
    }
  }
}

// JSON null empties the list at once, and a value that is not an array is reported and leaves the
// list as it was. An array takes effect only when the deferred steps run, so this object and the
// context must both still exist then.
void PersistentCalls::Read(const Json& json, reflect::ReadContext& context,
                           const std::optional<InvokeArgument>& invokeArgument) {
  if (json.is_null()) {
    _calls.clear();
    return;
  }
  if (!json.is_array()) {
    return context.Expected("a list of calls {\"target\": <reference>, \"method\": \"Name\", \"arg\": <value>}", json);
  }
  // One slot for each JSON entry, at the same index. bound.method stays null until every check has
  // passed, which is how the last step tells good entries from rejected ones.
  struct Pending {
    Ref<Object> target;
    Ref<Object> source;  // of a getter argument
    std::string method;
    // Points into the caller's JSON and is followed only during this pass; the deferred step tests
    // it for null and reads its own copy of the value.
    const Json* argument = nullptr;
    PersistentCall bound;
  };
  // Shared by the deferred steps; elements never move, so targets resolve in place.
  auto pending = std::make_shared<std::vector<Pending>>(json.size());
  for (std::size_t i = 0; i < json.size(); ++i) {
    reflect::ReadContext::Scope scope(context, i);
    const Json& entry = json[i];
    if (!entry.is_object()) {
      context.Expected("a call {\"target\": <reference>, \"method\": \"Name\", \"arg\": <value>}", entry);
      // Only this entry is given up; its slot stays unbound and the remaining entries are still
      // read.
      continue;
    }
    for (const auto& [key, value] : entry.items())
      if (key != "target" && key != "method" && key != "arg") {
        reflect::ReadContext::Scope at(context, key);
        // The call itself is kept despite the unknown key.
        context.Report("unknown key \"" + key + "\" in a call; expected \"target\", \"method\" and \"arg\"");
      }
    Pending& call = (*pending)[i];
    if (!entry.contains("method") || !entry["method"].is_string()) {
      reflect::ReadContext::Scope at(context, "method");
      context.Expected("a method name", entry.contains("method") ? entry["method"] : Json(nullptr));
      continue;
    }
    if (!entry.contains("target") || entry["target"].is_null()) {
      reflect::ReadContext::Scope at(context, "target");
      context.Expected("a target reference", nullptr);
      continue;
    }
    call.method = entry["method"].get<std::string>();
    // An "arg" of null still counts as given, because the pointer is set whenever the key exists.
    if (entry.contains("arg")) call.argument = &entry["arg"];
    {
      reflect::ReadContext::Scope at(context, "target");
      context.ReadReference(entry["target"], {std::type_index(typeid(Object)), "Object", [&call](Object* target) {
                                                call.target = Ref<Object>(target);
                                                return true;
                                              }});
    }
    if (call.argument && IsGetterArgument(*call.argument) && !ReadGetterSource(*call.argument, call.source, context))
      continue;
    // Once the target is known: find the method, read the fixed argument.
    Json argument = call.argument ? *call.argument : Json();
    // The copied shared_ptr keeps the slots alive after Read returns, and the copied argument does
    // the same for the JSON value. The context is captured by reference and has to outlive this
    // step.
    context.Defer([&context, pending, i, argument, invokeArgument] {
      Pending& call = (*pending)[i];
      Object* target = call.target.get();
      if (!target) return;  // its reference was reported
      // A getter argument counts as fixed here too, so a method without a parameter is refused
      // before BindGetter looks at its type.
      Binding binding = Bind(*target, call.method, call.argument != nullptr, invokeArgument);
      if (!binding.problem.empty()) {
        reflect::ReadContext::Scope at(context, "method");
        return context.Report(binding.problem);
      }
      if (call.argument && IsGetterArgument(argument)) {
        if (!call.source) return;  // its reference was reported
        reflect::ReadContext::Scope at(context, "arg");
        GetterBinding read = BindGetter(*binding.method, *call.source, argument["$get"].get<std::string>());
        if (!read.problem.empty()) return context.Report(read.problem);
        // The slots are filled as in AddWithGetter: no fixed value, and nothing taken from Run.
        call.bound = {call.target, binding.method, nullptr, false, call.source, read.getter};
        return;
      }
      std::shared_ptr<void> fixed;
      if (call.argument) {
        reflect::ReadContext::Scope at(context, "arg");
        // The reader reports problems to the context, so a higher count afterwards means that this
        // argument was bad, and the call is dropped instead of stored with a doubtful value.
        std::size_t before = context.problemCount();
        fixed = binding.method->argument()->read(argument, context);
        if (context.problemCount() != before) return;
      }
      // With no "arg", fixed is null and passesInvokeArgument tells whether the method receives
      // Run's value or has no parameter.
      call.bound = {call.target, binding.method, std::move(fixed), binding.passesInvokeArgument, {}, nullptr};
    });
  }
  // Deferred after the steps of all entries and relies on running after them, when each slot is
  // bound or rejected. The old calls stay in use until then; afterwards the good entries stand in
  // their JSON order, so three entries with a bad second one leave two calls.
  context.Defer([this, pending] {
    _calls.clear();
    for (Pending& call : *pending)
      if (call.bound.method) _calls.push_back(std::move(call.bound));
  });
}

Json PersistentCalls::Write(reflect::WriteContext& context) const {
  Json json = Json::array();
  for (const PersistentCall& call : _calls) {
    Json entry = {{"target", context.WriteReference(call.target.get())}, {"method", call.method->name()}};
    // A stored call has a fixed value or a getter, never both, so at most one of these lines
    // writes "arg". A call that takes Run's value is written without it, and Read works that out
    // again from its invokeArgument.
    if (call.argument) entry["arg"] = call.method->argument()->write(call.argument.get(), context);
    if (call.getter) entry["arg"] = {{"$get", call.getter->name()}, {"$of", context.WriteReference(call.source.get())}};
    json.push_back(std::move(entry));
  }
  return json;
}

}  // namespace engine
