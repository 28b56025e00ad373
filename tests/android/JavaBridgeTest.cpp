/*
 * Checks the bridge that finds simulated Java classes by name and passes static field reads and
 * method calls on to them. The fixture registers one class assembled from lambdas and one written
 * by hand, and the tests call through the bridge and look at the returned strings or at what the
 * void method recorded. A failed lookup must raise a JavaException that identifies the class and
 * member, while a bad registration is a programming error and raises std::invalid_argument.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "android/JavaBridge.h"
#include "android/JavaException.h"
#include "android/LambdaJavaClass.h"

namespace android {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A hand-written class with a single field, relying on the base class for everything else.
class FieldOnlyClass final : public JavaClass {
 public:
  // Returning nullopt is how a class says it has no such field. The methods come from the base
  // class, which knows none, so calling "NAME" as a method fails even though the field exists.
  std::optional<std::string> GetStaticString(std::string_view field) override {
    return field == "NAME" ? std::optional<std::string>("field-only") : std::nullopt;
  }
};

class JavaBridgeTest : public ::testing::Test {
 protected:
  JavaBridgeTest() {
    auto echo = std::make_unique<LambdaJavaClass>();
    // The setters return the class itself, which is what lets the calls be chained.
    echo->SetStaticString("GREETING", "hello")
        .SetStaticStringMethod("join",
                               [](std::span<const std::string> args) {
                                 std::string joined;
                                 // The brackets make argument boundaries visible: {"a", "", "b c"}
                                 // gives "<a><><b c>", so a dropped empty argument or a split at
                                 // the space would show.
                                 for (const std::string& arg : args) {
                                   joined += "<" + arg + ">";
                                 }
                                 return joined;
                               })
        .SetStaticVoidMethod("record",
                             [this](std::span<const std::string> args) { recorded.assign(args.begin(), args.end()); });
    bridge.Register("test.Echo", std::move(echo));
    bridge.Register("test.FieldOnly", std::make_unique<FieldOnlyClass>());
  }

  JavaBridge bridge;
  std::vector<std::string> recorded;
};

TEST_F(JavaBridgeTest, DispatchesFieldsAndMethodsWithTheirArguments) {
  EXPECT_EQ(bridge.GetStaticStringField("test.Echo", "GREETING"), "hello");
  EXPECT_EQ(bridge.CallStaticString("test.Echo", "join", {"a", "", "b c"}), "<a><><b c>");
  const std::vector<std::string> args{"x", "y"};
  EXPECT_EQ(bridge.CallStaticString("test.Echo", "join", args), "<x><y>");
  EXPECT_EQ(bridge.CallStaticString("test.Echo", "join", {}), "");

  bridge.CallStatic("test.Echo", "record", {"one", "two"});
  EXPECT_THAT(recorded, ElementsAre("one", "two"));

  EXPECT_EQ(bridge.GetStaticStringField("test.FieldOnly", "NAME"), "field-only");
  EXPECT_THAT(bridge.ClassNames(), ElementsAre("test.Echo", "test.FieldOnly"));
}

// One failing call and the details its exception must carry. `member` stays empty when the class
// itself is not found, since the lookup never gets as far as the member.
struct MissingCase {
  const char* label;
  std::function<void(JavaBridge&)> call;
  JavaFailure failure;
  std::string className;
  std::string member;
};

TEST_F(JavaBridgeTest, MissingClassOrMemberRaisesJavaExceptionNamingIt) {
  const std::vector<MissingCase> cases{
      {"field of unknown class", [](JavaBridge& b) { b.GetStaticStringField("test.Nope", "X"); },
       JavaFailure::ClassNotFound, "test.Nope", ""},
      {"String method of unknown class", [](JavaBridge& b) { b.CallStaticString("test.Nope", "m", {}); },
       JavaFailure::ClassNotFound, "test.Nope", ""},
      {"void method of unknown class", [](JavaBridge& b) { b.CallStatic("test.Nope", "m", {}); },
       JavaFailure::ClassNotFound, "test.Nope", ""},
      {"unknown field", [](JavaBridge& b) { b.GetStaticStringField("test.Echo", "GREETINGS"); },
       JavaFailure::NoSuchField, "test.Echo", "GREETINGS"},
      {"unknown String method", [](JavaBridge& b) { b.CallStaticString("test.Echo", "split", {"a"}); },
       JavaFailure::NoSuchMethod, "test.Echo", "split"},
      {"unknown void method", [](JavaBridge& b) { b.CallStatic("test.Echo", "forget", {}); }, JavaFailure::NoSuchMethod,
       "test.Echo", "forget"},
      // Lookup is by return type too: a String method is not a void one, and vice versa.
      {"String method called as void", [](JavaBridge& b) { b.CallStatic("test.Echo", "join", {}); },
       JavaFailure::NoSuchMethod, "test.Echo", "join"},
      {"void method called as String", [](JavaBridge& b) { b.CallStaticString("test.Echo", "record", {}); },
       JavaFailure::NoSuchMethod, "test.Echo", "record"},
      {"method of a class that has none", [](JavaBridge& b) { b.CallStaticString("test.FieldOnly", "NAME", {}); },
       JavaFailure::NoSuchMethod, "test.FieldOnly", "NAME"},
      {"class names are case-sensitive", [](JavaBridge& b) { b.GetStaticStringField("test.echo", "GREETING"); },
       JavaFailure::ClassNotFound, "test.echo", ""},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.label);
    try {
      c.call(bridge);
      // Records the failure without leaving the test, so the remaining rows still run, and the
      // trace label tells which row it was.
      ADD_FAILURE() << "no JavaException";
    } catch (const JavaException& e) {
      EXPECT_EQ(e.Failure(), c.failure);
      EXPECT_EQ(e.ClassName(), c.className);
      EXPECT_EQ(e.Member(), c.member);
      EXPECT_THAT(e.what(), HasSubstr(c.className));
      // An empty member is found in any text, so for an unknown class this check adds nothing and
      // the class name above is what counts.
      EXPECT_THAT(e.what(), HasSubstr(c.member));
    }
  }
  // Two rows name "record" or call a void method wrongly, and either would have filled this vector
  // had the lambda run before the lookup failed.
  EXPECT_TRUE(recorded.empty()) << "a failed lookup must not run any method";
}

TEST_F(JavaBridgeTest, RegisterReplacesByNameAndRejectsBadInput) {
  auto replacement = std::make_unique<LambdaJavaClass>();
  replacement->SetStaticString("GREETING", "bonjour");
  // Registering a name again swaps the whole class and does not merge members: GREETING changes to
  // the new value, and "join", which the replacement lacks, is gone.
  bridge.Register("test.Echo", std::move(replacement));
  EXPECT_EQ(bridge.GetStaticStringField("test.Echo", "GREETING"), "bonjour");
  EXPECT_THROW(bridge.CallStaticString("test.Echo", "join", {}), JavaException)
      << "the replaced class's members must be gone";

  EXPECT_THROW(bridge.Register("", std::make_unique<LambdaJavaClass>()), std::invalid_argument);
  // A try block is used here because EXPECT_THROW cannot look at the message, which must name the
  // class that was null.
  try {
    bridge.Register("test.Null", nullptr);
    ADD_FAILURE() << "null class accepted";
  } catch (const std::invalid_argument& e) {
    EXPECT_THAT(e.what(), HasSubstr("test.Null"));
  }
  // The refused registration must leave no entry behind. FindClass reports an unknown name with a
  // null pointer, unlike the field and method calls, which throw.
  EXPECT_FALSE(bridge.HasClass("test.Null"));
  EXPECT_EQ(bridge.FindClass("test.Null"), nullptr);

  LambdaJavaClass empty;
  // An empty function is refused when it is set, so the mistake surfaces there and not at some
  // later call through the bridge.
  EXPECT_THROW(empty.SetStaticStringMethod("m", nullptr), std::invalid_argument);
  EXPECT_THROW(empty.SetStaticVoidMethod("m", nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace android
