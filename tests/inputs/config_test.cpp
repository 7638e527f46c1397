#include "inputs/config.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/log_capture.h"

namespace spotplan {
namespace {

using testing::error_message;
using testing::LogCapture;
using testing::write_file;

class ReadConfigTest : public ::testing::Test {
 protected:
  std::string path() const { return (log_.dir() / "config.json").string(); }
  std::string error_reading(const std::string& content) {
    write_file(path(), content);
    return error_message(log_, [&] { read_config(path()); });
  }
  LogCapture log_;
};

TEST_F(ReadConfigTest, KeepsTheMembersInTheOrderOfTheFile) {
  write_file(path(), R"({"zeta": 1, "alpha": {"b": 2, "a": 3}, "mid": [true]})");
  const Json conf = read_config(path());
  std::vector<std::string> keys;
  for (const auto& [key, value] : conf.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"zeta", "alpha", "mid"}));
  EXPECT_EQ(conf["alpha"].begin().key(), "b");
}

TEST_F(ReadConfigTest, MissingFileNamesTheFileAndTheReason) {
  EXPECT_EQ(error_message(log_, [&] { read_config(path()); }), "cannot open " + path() + ": No such file or directory");
}

TEST_F(ReadConfigTest, FolderIsNoConfigurationFile) {
  std::filesystem::create_directory(path());
  EXPECT_EQ(error_message(log_, [&] { read_config(path()); }), "cannot open " + path() + ": it is a folder");
}

TEST_F(ReadConfigTest, InvalidJsonNamesLineAndColumn) {
  const std::string message = error_reading("{\n  \"a\": 1,\n  \"b\": x\n}\n");
  const std::string prefix = path() + ": invalid JSON at line 3, column 8: ";
  ASSERT_EQ(message.substr(0, prefix.size()), prefix) << message;
  EXPECT_NE(message.find("invalid literal"), std::string::npos) << message;
  EXPECT_EQ(message.find("json.exception"), std::string::npos) << message;
}

TEST_F(ReadConfigTest, TruncatedJsonPointsJustPastTheLastCharacter) {
  const std::string message = error_reading("{\"a\": [1, 2");
  const std::string prefix = path() + ": invalid JSON at line 1, column 12: ";
  EXPECT_EQ(message.substr(0, prefix.size()), prefix) << message;
}

TEST_F(ReadConfigTest, TopLevelMustBeAnObject) {
  EXPECT_EQ(error_reading("[1, 2]"), path() + ": expected one JSON object, found an array");
  EXPECT_EQ(error_reading("\"brief\""), path() + ": expected one JSON object, found a string");
}

// Texts the parser must not be given: nesting that would overflow its stack, objects whose
// members it would insert in quadratic time, numbers no double holds. Each is refused before
// parsing with the place where the limit is passed.
struct LimitCase {
  const char* name;
  std::function<std::string()> text;
  const char* message;  // after "config.json: "
};

std::string nested(int depth, const std::string& after) {
  return std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']') + after;
}

std::string members(int count) {
  std::string text = "{\n  \"tv_groups\": {";
  for (int i = 0; i < count; ++i) text += (i == 0 ? "\"g" : ", \"g") + std::to_string(i) + "\": []";
  return text + "}\n}";
}

class ConfigLimitTest : public ReadConfigTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(ConfigLimitTest, IsRefusedWithLineAndColumn) {
  EXPECT_EQ(error_reading(GetParam().text()), path() + ": " + GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, ConfigLimitTest,
    ::testing::Values(LimitCase{"HundredThousandDeepThenMoreMembers",
                                [] { return "{\"brief\": " + nested(100000, ", \"tv_groups\": {}}"); },
                                "objects and arrays nested deeper than 32 levels at line 1, column 42"},
                      LimitCase{"ObjectsThirtyThreeDeep",
                                [] {
                                  std::string text;
                                  for (int i = 0; i < 33; ++i) text += "{\"a\":";
                                  return text + "1" + std::string(33, '}');
                                },
                                "objects and arrays nested deeper than 32 levels at line 1, column 161"},
                      LimitCase{"OneMemberTooMany", [] { return members(1001); },
                                "more than 1000 members in one object at line 2, column 11907"},
                      LimitCase{"RepeatedKeysCountToo",
                                [] {
                                  std::string text = "{";
                                  for (int i = 0; i < 1001; ++i) text += "\"a\": 1,";
                                  return text + "\"b\": 2}";
                                },
                                "more than 1000 members in one object at line 1, column 7002"},
                      LimitCase{"NumberBeyondADouble", [] { return "{\n  \"brief\": {\"budget\": 1e400}\n}"; },
                                "number out of range at line 2, column 23"},
                      LimitCase{"NegativeNumberBeyondADouble", [] { return "{\"a\": [1, -2.5e309]}"; },
                                "number out of range at line 1, column 11"},
                      // The parser would stop at the NUL byte and take the object before it.
                      LimitCase{"NulByteAfterTheObject", [] { return std::string("{\"a\": 1}\n\0{\"b\": \\w", 18); },
                                "invalid JSON at line 2, column 1: a NUL byte"},
                      LimitCase{"IntegerOfFourHundredDigits", [] { return "{\"a\": 1" + std::string(400, '0') + "}"; },
                                "number out of range at line 1, column 7"}),
    [](const auto& info) { return std::string(info.param.name); });

// Within the limits: the deepest nesting and the most members are read; brackets, colons and
// digits inside strings count for nothing; a tiny number becomes 0 as the parser reads it.
TEST_F(ReadConfigTest, TextWithinTheLimitsIsRead) {
  write_file(path(), "{\"deep\": " + nested(31, "") + ", \"text\": \"[[{:1e999\\\"]]\", \"tiny\": 1e-400}");
  Json conf = read_config(path());
  EXPECT_EQ(conf["text"], "[[{:1e999\"]]");
  EXPECT_EQ(conf["tiny"], 0.0);
  write_file(path(), members(1000));
  conf = read_config(path());
  EXPECT_EQ(conf["tv_groups"].size(), 1000u);
  EXPECT_EQ(conf["tv_groups"].begin().key(), "g0");
}

// The parser would keep the last of two members of one name; both places are named instead.
TEST_F(ReadConfigTest, AMemberGivenTwiceInOneObjectNamesBothPlaces) {
  const std::pair<const char*, const char*> cases[] = {
      {"{\"tv_sheet_mappings\": {\n  \"tvone\": \"Nova\",\n  \"tvtwo\": \"Nova\",\n  \"tvone\": \"Two\"\n}}",
       "member \"tv_sheet_mappings\".\"tvone\" appears twice in its object, at line 2, column 3 and at line 4, "
       "column 3"},
      {"{\"brief\": {}, \"brief\" : {}}",
       "member \"brief\" appears twice in its object, at line 1, column 2 and at line 1, column 15"},
      // Names are compared as the parser reads them, escapes decoded.
      {"{\"a\": {\"b\": {\"tv\\u006fne\": 1, \"tvone\": 2}}}",
       "member \"a\".\"b\".\"tvone\" appears twice in its object, at line 1, column 14 and at line 1, column 31"},
      {"{\"a\": [1, {\"x\": 1}, {\"y\": [], \"y\": 2}]}",
       "member \"a\"[2].\"y\" appears twice in its object, at line 1, column 22 and at line 1, column 31"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(error_reading(text), path() + ": " + message);
  }
}

// One name in several objects, and texts equal to a name that are values, are no repetition.
TEST_F(ReadConfigTest, OneNameInSeveralObjectsIsRead) {
  write_file(path(), R"({"a": {"x": 1}, "b": {"x": "x", "y": ["x", "x"]}, "x": [{"x": 1}, {"x": 2}], "c": "a"})");
  const Json conf = read_config(path());
  EXPECT_EQ(conf["x"][1]["x"], 2);
  EXPECT_EQ(conf["b"]["y"][1], "x");
}

struct RequireCase {
  const char* name;
  std::function<void(const Json&)> call;
  const char* message;
};

class RequireTest : public ::testing::TestWithParam<RequireCase> {};

const Json& sample() {
  static const Json conf = Json::parse(R"({
    "brief": {"start_date_row": "4", "rows": 3, "fraction": 3.5, "zero": 0, "huge": 2000000, "labels": ["A", 2],
              "flag": 1, "name": 7, "big": 18446744073709551615},
    "tv_groups": [],
    "layout": {"no_time": true}
  })");
  return conf;
}

TEST_P(RequireTest, EndsTheRunNamingTheMember) {
  LogCapture log;
  EXPECT_EQ(error_message(log, [] { GetParam().call(sample()); }), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, RequireTest,
    ::testing::Values(
        RequireCase{"MissingTopLevel", [](const Json& c) { require_member(c, "tv_sheet_mappings", ""); },
                    R"(config.json: member "tv_sheet_mappings" is missing)"},
        RequireCase{"NotAnObject", [](const Json& c) { require_object(c, "tv_groups", ""); },
                    R"(config.json: member "tv_groups" must be an object, found an array)"},
        RequireCase{"MissingInBrief", [](const Json& c) { require_int(c["brief"], "end_date_row", "brief"); },
                    R"(config.json: member "brief"."end_date_row" is missing)"},
        RequireCase{"IntFoundString", [](const Json& c) { require_int(c["brief"], "start_date_row", "brief"); },
                    R"(config.json: member "brief"."start_date_row" must be an integer, found a string)"},
        RequireCase{"IntFoundFraction", [](const Json& c) { require_int(c["brief"], "fraction", "brief"); },
                    R"(config.json: member "brief"."fraction" must be an integer, found a number with a fraction)"},
        RequireCase{"IntTooBig", [](const Json& c) { require_int(c["brief"], "big", "brief"); },
                    "config.json: member \"brief\".\"big\" must be an integer of at most 9223372036854775807, found "
                    "18446744073709551615"},
        RequireCase{"StringFoundInteger", [](const Json& c) { require_string(c["brief"], "name", "brief"); },
                    R"(config.json: member "brief"."name" must be a string, found an integer)"},
        RequireCase{"ArrayFoundInteger", [](const Json& c) { require_string_array(c["brief"], "rows", "brief"); },
                    R"(config.json: member "brief"."rows" must be an array of strings, found an integer)"},
        RequireCase{"ArrayElement", [](const Json& c) { require_string_array(c["brief"], "labels", "brief"); },
                    R"(config.json: element 1 of member "brief"."labels" must be a string, found an integer)"},
        RequireCase{"RowZero", [](const Json& c) { require_row(c["brief"], "zero", "brief"); },
                    R"(config.json: member "brief"."zero" must be a row number from 1 to 1048576, found 0)"},
        RequireCase{"RowTooLarge", [](const Json& c) { require_row(c["brief"], "huge", "brief"); },
                    R"(config.json: member "brief"."huge" must be a row number from 1 to 1048576, found 2000000)"},
        RequireCase{"ColumnTooLarge", [](const Json& c) { require_col(c["brief"], "huge", "brief"); },
                    R"(config.json: member "brief"."huge" must be a column number from 1 to 16384, found 2000000)"},
        RequireCase{"RowFoundString", [](const Json& c) { require_row(c["brief"], "start_date_row", "brief"); },
                    "config.json: member \"brief\".\"start_date_row\" must be a row number from 1 to 1048576, found "
                    "a string"},
        RequireCase{"RowHugeUnsigned", [](const Json& c) { require_row(c["brief"], "big", "brief"); },
                    "config.json: member \"brief\".\"big\" must be a row number from 1 to 1048576, found "
                    "18446744073709551615"},
        RequireCase{"DescribedObject", [](const Json& c) { require_int(c["layout"], "col_show", "plan layout tv1"); },
                    R"(config.json: member "col_show" of plan layout tv1 is missing)"},
        RequireCase{"ParentNotAnObject", [](const Json& c) { require_int(c["tv_groups"], "x", "tv_groups"); },
                    "config.json: tv_groups must be an object, found an array"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Require, ReturnsTheValues) {
  const Json& c = sample();
  EXPECT_EQ(require_int(c["brief"], "rows", "brief"), 3);
  EXPECT_EQ(require_row(c["brief"], "rows", "brief"), 3);
  EXPECT_EQ(require_col(c["brief"], "rows", "brief"), 3);
  EXPECT_EQ(require_string_array(Json{{"l", {"A", "B"}}}, "l", ""), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(&require_object(c, "brief", ""), &c["brief"]);
  EXPECT_EQ(require_string(Json{{"s", "text"}}, "s", ""), "text");
}

}  // namespace
}  // namespace spotplan
