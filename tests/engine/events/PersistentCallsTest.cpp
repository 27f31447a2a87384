// Responses with stored calls: order against run-time listeners, dead
// targets, arguments (fixed or passed on), guarded calls, and reading them
// from data with the problems that data can have.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/events/Response.h"
#include "engine/reflect/Reflect.h"
#include "tests/engine/reflect/NamedContext.h"

namespace calls_test {

// Records what was called on it, in one journal shared by all.
class Recorder : public engine::Object {
 public:
  // The journal is held by pointer and shared, so a test declares it before its recorders and
  // keeps it alive for as long as calls can reach them.
  Recorder(std::string name, std::vector<std::string>& journal) : Object(std::move(name)), _journal(&journal) {}
  // A recorder made this way has no journal, so no method that goes through Note may be called on
  // it.
  Recorder() = default;
  void Ping() { Note("Ping"); }
  // The level is cut to a whole number so that a journal entry reads "SetLevel 3" and not
  // "SetLevel 3.000000".
  void SetLevel(float level) { Note("SetLevel " + std::to_string(static_cast<int>(level))); }
  void Say(const std::string& text) { Note("Say " + text); }
  // Null is a valid argument here: it is how an empty reference arrives, and it is journalled as
  // "none".
  void Greet(Recorder* other) { Note("Greet " + (other ? other->name() : std::string("none"))); }
  // Throws before anything is noted, so a failed call shows up in the log and leaves no journal
  // entry.
  void Fail() { throw std::runtime_error("broken on purpose"); }
  // Getters a call may take its argument from.
  std::string Label() const { return label; }
  // An empty label stands for no value, so a test can switch this getter between a string and none
  // by changing one field.
  std::optional<std::string> MaybeLabel() const { return label.empty() ? std::nullopt : std::optional(label); }
  engine::Ref<Recorder> Partner() const { return partner; }

  // Both fields are public so that a test can change what the getters return between two runs of
  // the same stored call.
  std::string label;
  engine::Ref<Recorder> partner;

 private:
  // Entries have the form "object.what", for example "b.Ping", so one journal shows the order of
  // calls across several recorders.
  void Note(const std::string& what) { _journal->push_back(name() + "." + what); }
  std::vector<std::string>* _journal = nullptr;
};

}  // namespace calls_test

using calls_test::Recorder;
// The strings are the names that data and AddPersistentCall look up. Methods are what "method" may
// name and getters what "$get" may name; the kinds are registered apart, and the types in the
// signatures decide which arguments fit.
REFLECT_CLASS(Recorder)
    .method("Ping", &Recorder::Ping)
    .method("SetLevel", &Recorder::SetLevel)
    .method("Say", &Recorder::Say)
    .method("Greet", &Recorder::Greet)
    .method("Fail", &Recorder::Fail)
    .getter("Label", &Recorder::Label)
    .getter("MaybeLabel", &Recorder::MaybeLabel)
    .getter("Partner", &Recorder::Partner);

namespace {

using engine::Json;
using promenade::testing::NamedContext;

// Reads a response from JSON text and returns the problems found. The objects passed in are the
// ones a "$ref" can name, by the name each was constructed with; a reference to any other name is
// a problem in the result.
template <class R>
engine::Problems ReadResponse(R& response, const char* json, std::vector<engine::Object*> objects) {
  engine::Problems problems;
  NamedContext context(problems, std::move(objects));
  engine::reflect::Read(Json::parse(json), response, context);
  // Comes after the whole response is read and before the list is returned, so that problems found
  // at this stage are part of the result too.
  context.Finish();
  return problems;
}

// The data names b before a while the objects are handed over as a, b. The expected journal
// therefore shows that the order of the list decides, not the order of the objects.
TEST(PersistentCalls, StoredCallsRunFirstInOrderThenRunTimeListeners) {
  std::vector<std::string> journal;
  Recorder a("a", journal), b("b", journal);
  engine::Response<> response;
  EXPECT_EQ(ReadResponse(response, R"([{"target": {"$ref": "b"}, "method": "Ping"},
                                       {"target": {"$ref": "a"}, "method": "Say", "arg": "hello"}])",
                         {&a, &b}),
            engine::Problems{});
  response.AddListener([&] { journal.push_back("listener"); });
  response.Invoke();
  EXPECT_EQ(journal, (std::vector<std::string>{"b.Ping", "a.Say hello", "listener"}));

  // Only run-time listeners go; the stored calls stay.
  journal.clear();
  response.RemoveAllListeners();
  response.Invoke();
  EXPECT_EQ(journal, (std::vector<std::string>{"b.Ping", "a.Say hello"}));
  EXPECT_EQ(response.persistentCallCount(), 2u);
}

// The stored call must notice that its target was destroyed. The dead target comes first in the
// list, so the test also shows that skipping it does not stop the calls behind it.
TEST(PersistentCalls, ACallWhoseTargetIsGoneIsSkipped) {
  std::vector<std::string> journal;
  Recorder kept("kept", journal);
  engine::Response<> response;
  {
    Recorder gone("gone", journal);
    // AddPersistentCall returns a message saying why the call could not be bound, and an empty
    // string when it was stored.
    ASSERT_EQ(response.AddPersistentCall(gone, "Ping"), "");
    ASSERT_EQ(response.AddPersistentCall(kept, "Ping"), "");
  }
  response.Invoke();
  EXPECT_EQ(journal, std::vector<std::string>{"kept.Ping"});
}

// Covers the three ways a response's argument can go: passed on when the data has no "arg",
// replaced when the data fixes one, and dropped when the method takes none. With Invoke(3), a gets
// 3, b gets its fixed 7, and Ping runs without a value.
TEST(PersistentCalls, OneArgumentResponsesPassTheirArgumentUnlessDataFixesIt) {
  std::vector<std::string> journal;
  Recorder a("a", journal), b("b", journal);
  engine::Response<float> levels;
  EXPECT_EQ(ReadResponse(levels, R"([{"target": {"$ref": "a"}, "method": "SetLevel"},
                                     {"target": {"$ref": "b"}, "method": "SetLevel", "arg": 7},
                                     {"target": {"$ref": "b"}, "method": "Ping"}])",
                         {&a, &b}),
            engine::Problems{});
  levels.Invoke(3);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.SetLevel 3", "b.SetLevel 7", "b.Ping"}));

  journal.clear();
  engine::Response<Recorder*> greetings;
  ASSERT_EQ(greetings.AddPersistentCall(a, "Greet"), "");
  // The extra parameter fixes the argument from code as "arg" does from data. Invoke(&b) therefore
  // reaches a with b, while b is still greeted with a.
  ASSERT_EQ(greetings.AddPersistentCall(b, "Greet", &a), "");
  greetings.Invoke(&b);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Greet b", "b.Greet a"}));
}

TEST(PersistentCalls, AThrowingCallIsReportedAndTheNextOneRuns) {
  // The capture is set up before Invoke so that the report of the exception lands in it.
  engine::LogCapture log;
  std::vector<std::string> journal;
  Recorder a("a", journal);
  engine::Response<> response;
  ASSERT_EQ(response.AddPersistentCall(a, "Fail"), "");
  ASSERT_EQ(response.AddPersistentCall(a, "Ping"), "");
  response.Invoke();
  EXPECT_EQ(journal, std::vector<std::string>{"a.Ping"});
  // The report names class, method and target object, followed by the text of the exception.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Exception, "Recorder.Fail on \"a\": broken on purpose"));
}

// The response passes a float, which matters for the "Say" case without "arg": the number it would
// pass on does not fit a string parameter, so the fault is found while reading and not when the
// response is invoked.
TEST(PersistentCalls, DataThatDoesNotBindIsReportedAndTheCallLeftOut) {
  struct Case {
    const char* json;
    const char* path;
    const char* message;
  };
  // Paths lead from the root of the data to the fault: "/0/method" is the key "method" of the
  // first call, and the empty path is the root itself, used when the data is not a list at all. A
  // missing key is reported as null at the path it would have had.
  const Case cases[] = {
      {R"([{"target": {"$ref": "a"}, "method": "Pong"}])", "/0/method", "unknown method \"Pong\" of Recorder"},
      {R"([{"target": {"$ref": "a"}, "method": "Ping", "arg": 1}])", "/0/method",
       "the method \"Ping\" of Recorder takes no argument"},
      {R"([{"target": {"$ref": "a"}, "method": "Say"}])", "/0/method",
       "the method \"Say\" of Recorder takes a string and this response passes a number: give it an \"arg\""},
      {R"([{"target": {"$ref": "a"}, "method": "Say", "arg": 5}])", "/0/arg", "expected a string, found the number 5"},
      {R"([{"target": {"$ref": "x"}, "method": "Ping"}])", "/0/target", "no object named \"x\""},
      {R"([{"method": "Ping"}])", "/0/target", "expected a target reference, found null"},
      {R"([{"target": {"$ref": "a"}}])", "/0/method", "expected a method name, found null"},
      {R"([{"target": {"$ref": "a"}, "method": "Ping", "args": 1}])", "/0/args",
       "unknown key \"args\" in a call; expected \"target\", \"method\" and \"arg\""},
      {R"({"target": {"$ref": "a"}})", "",
       "expected a list of calls {\"target\": <reference>, \"method\": \"Name\", \"arg\": <value>}, found an object"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.json);
    std::vector<std::string> journal;
    Recorder a("a", journal);
    engine::Response<float> response;
    engine::Problems problems = ReadResponse(response, test.json, {&a});
    // Stops this test if the count is off, since the checks below index the first problem.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].path, test.path);
    EXPECT_EQ(problems[0].message, test.message);
    // A stray key is only noted; every other fault leaves the call out.
    EXPECT_EQ(response.persistentCallCount(), std::string(test.path) == "/0/args" ? 1u : 0u);
  }
}

// A getter argument is stored as a source object and a getter, not as a value. The label and
// partner are set after the data has been read and changed again between two runs, so values
// captured at reading or at the first run would show in the journal.
TEST(PersistentCalls, AGetterArgumentIsReadFromItsSourceWhenTheCallRuns) {
  std::vector<std::string> journal;
  Recorder a("a", journal), b("b", journal), c("c", journal);
  engine::Response<> response;
  // Recorder c is left out of the named objects because the data does not mention it; it is
  // reached through b's partner.
  ASSERT_EQ(ReadResponse(response, R"([{"target": {"$ref": "a"}, "method": "Say", "arg": {"$get": "Label", "$of": {"$ref": "b"}}},
                                       {"target": {"$ref": "a"}, "method": "Say", "arg": {"$get": "MaybeLabel", "$of": {"$ref": "b"}}},
                                       {"target": {"$ref": "a"}, "method": "Greet", "arg": {"$get": "Partner", "$of": {"$ref": "b"}}}])",
                         {&a, &b}),
            engine::Problems{});
  b.label = "first";
  b.partner = engine::Ref<Recorder>(&c);
  response.Invoke();
  // With the label empty, Label gives "" and MaybeLabel gives none; both reach Say as an empty
  // string, hence two entries "a.Say ". The emptied partner reaches Greet as null.
  b.label = "";
  b.partner = {};
  response.Invoke();
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Say first", "a.Say first", "a.Greet c", "a.Say ", "a.Say ", "a.Greet none"}))
      << "read at each run; an optional's none and an empty reference pass as empty";
  // The types of getter and parameter are compared when the call is added, so a mismatch comes
  // back as a message without the getter's value being needed.
  EXPECT_EQ(response.persistentCalls().AddWithGetter(a, "SetLevel", b, "Label"),
            "the method \"SetLevel\" takes a number and the getter \"Label\" of Recorder gives a string");
}

TEST(PersistentCalls, GetterArgumentsThatDoNotBindAreReported) {
  struct Case {
    const char* arg;
    const char* path;
    const char* message;
  };
  // A getter that is unknown or of the wrong type is reported at "/0/arg", the argument as a
  // whole. A fault inside the description goes one step deeper, to "/0/arg/$get" or "/0/arg/$of".
  const Case cases[] = {
      {R"({"$get": "Colour", "$of": {"$ref": "a"}})", "/0/arg", "unknown getter \"Colour\" of Recorder"},
      {R"({"$get": "Partner", "$of": {"$ref": "a"}})", "/0/arg",
       "the method \"Say\" takes a string and the getter \"Partner\" of Recorder gives a reference to Recorder"},
      {R"({"$get": "Label"})", "/0/arg/$of", "expected a reference to the object the getter reads, found null"},
      {R"({"$get": 3, "$of": {"$ref": "a"}})", "/0/arg/$get", "expected a getter name, found the number 3"},
      {R"({"$get": "Label", "$of": {"$ref": "nobody"}})", "/0/arg/$of", "no object named \"nobody\""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.arg);
    std::vector<std::string> journal;
    Recorder a("a", journal);
    engine::Response<> response;
    // The argument under test is placed in an otherwise valid call to Say, so the one problem
    // expected can come from nothing but the argument.
    const std::string json = std::string(R"([{"target": {"$ref": "a"}, "method": "Say", "arg": )") + test.arg + "}]";
    engine::Problems problems = ReadResponse(response, json.c_str(), {&a});
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].path, test.path);
    EXPECT_EQ(problems[0].message, test.message);
    // A call whose getter cannot be bound is left out altogether; it is not kept with an empty
    // argument.
    EXPECT_EQ(response.persistentCallCount(), 0u);
  }
}

// The three calls cover the forms an argument can take: fixed, passed on, and read from a getter.
// The second must be written without an "arg" key, or it would come back as a call with a fixed
// value.
TEST(PersistentCalls, WrittenCallsReadBackTheSame) {
  std::vector<std::string> journal;
  Recorder a("a", journal);
  engine::Response<float> response;
  const char* json = R"([{"target": {"$ref": "a"}, "method": "SetLevel", "arg": 2.0},
                         {"target": {"$ref": "a"}, "method": "SetLevel"},
                         {"target": {"$ref": "a"}, "method": "Say", "arg": {"$get": "Label", "$of": {"$ref": "a"}}}])";
  ASSERT_EQ(ReadResponse(response, json, {&a}), engine::Problems{});
  engine::reflect::WriteContext writer;
  EXPECT_EQ(engine::reflect::Write(response, writer), Json::parse(json));
}

}  // namespace
