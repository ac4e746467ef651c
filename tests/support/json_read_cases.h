#pragma once
// JSON texts on which two readers most easily part ways (escapes, UTF-8, numbers at and past
// their ranges, repeated keys, nesting at and past the limit, broken structure, trailing data),
// the shapes they are read with, a log of a pruned read's reports, and a comparison of read
// values that also tells number kinds and -0.0 apart. Shared by the reader tests and the
// pruned-read fuzzers.
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/json_pruned_read.h"

namespace kestu::testing {

struct JsonReadCase {
  std::string text;
  bool fast = false;  // whether the fast reader answers it (else it leaves it to the event reader)
};

inline std::vector<JsonReadCase> json_read_cases() {
  const auto nested = [](int levels, const std::string& open, const std::string& close,
                         const std::string& inner = "1") {
    std::string text;
    for (int i = 0; i < levels; ++i) text += open;
    text += inner;
    for (int i = 0; i < levels; ++i) text += close;
    return text;
  };
  std::vector<JsonReadCase> cases = {
      // Numbers: the kinds the event reader gives, its ranges, and what lies past them.
      {R"([1,-2,0,18446744073709551615,9223372036854775808,-9223372036854775808,9223372036854775807])",
       true},
      {R"([1.5,-0.0,1e2,1E-2,-1.5E+3,0e0,-0e1,0.1,100e-2,5e-324])", true},
      {R"([1.7976931348623157e308,4.9e-324,2.4703282292062328e-324,2.2250738585072011e-308])",
       true},
      // Numbers that round to zero are left to the event reader.
      {"[2.4703282292062327e-324,1e-400,1e-99999999999999999999,123e-400,-1e-400]", false},
      {"[0." + std::string(800, '0') + "1e800,3.14159265358979323846264338327950288]", true},
      {"[0e400,0e99999999999999999999,1e23,"
       "0.1000000000000000055511151231257827021181583404541015625,9007199254740993.0,"
       "1.00000000000000011102230246251565404236316680908203125,2.2250738585072011e-308,"
       "1e0000000000000000000000000000000001,9007199254740993]",
       false},
      {"[-3.14159265358979323846264338327950288e-5,123456789012345678901.5,"
       "2.22507385850720113605740979670913197593481954e-308,-0.000000000000000000000000001]",
       true},
      {"[1.0e+2147483648]", false},
      {"[" + std::string(400, '9') + "]", false},
      {"[-0]", true},
      {R"({"a":-0})", true},
      {R"(["-0"])", true},
      // Integers past 64 bits are floating-point numbers to the event reader.
      {"[18446744073709551616]", true},
      {"[-9223372036854775809]", true},
      {"[123456789012345678901234567890]", true},
      {"[1e400]", false},
      {"[-1e400]", false},
      {"[1.7976931348623159e308]", false},
      {"[1" + std::string(400, '0') + "]", false},
      {"[01]", false},
      {"[1.]", false},
      {"[.5]", false},
      {"[+1]", false},
      {"[1e]", false},
      {"[-]", false},
      // Strings: escapes, surrogates, UTF-8 and control characters.
      {R"(["\ud83d\ude00","\uDBFF\uDFFF","\uD800\uDC00","\u0000","\u00e9","\/\b\f\n\r\t\"\\"])",
       true},
      {"[\"\x7f\",\"\xe2\x82\xac\xf0\x9d\x84\x9e\",\"\xf4\x8f\xbf\xbf\"]", true},
      {R"(["\ud800"])", false},
      {R"(["\udc00"])", false},
      {R"(["\ud800\u0041"])", false},
      {R"(["\ud800\ud800"])", false},
      {R"(["\udc00\ud800"])", false},
      {R"(["\ud800x"])", false},
      {R"(["\uDBFF"])", false},
      {R"(["\u12"])", false},
      {R"(["\x"])", false},
      {"[\"\xc0\x80\"]", false},
      {"[\"\xed\xa0\x80\"]", false},
      {"[\"\xf4\x90\x80\x80\"]", false},
      {"[\"\xff\"]", false},
      {"[\"\xe2\x82\"]", false},
      {"[\"\x80\"]", false},
      {"[\"a\tb\"]", false},
      {"[\"a\nb\"]", false},
      {"[\"\x01\"]", false},
      {std::string("[\"a\0b\"]", 7), false},
      {"[1,\xc3\xa9]", false},
      // Keys: repeated, equal once unescaped, and of another kind than their shape.
      {R"({"a":1,"a":2})", true},
      {R"({"a":1,"\u0061":[2]})", true},
      {R"({"c":{"a":1},"c":7,"b":[1],"b":{"x":1}})", true},
      {R"({"c":{"\u00e9":1,"é":2,"a":{"x":[1]}},"b":[{"a":1},[2],"s"],"n":[{"a":1},[2],3]})", true},
      {R"({"z":{"deep":[1,{"x":null}]},"a":null,"b":[]})", true},
      {R"({"a" 1})", false},
      {R"({"a":1,})", false},
      {R"({1:1})", false},
      // Nesting at and past the limit of 128, in built and in skipped values.
      {nested(127, "[", "]"), true},
      {nested(128, "[", "]"), true},
      {nested(129, "[", "]"), false},
      {nested(127, "[", "]", "[]"), true},
      {nested(128, "[", "]", "[]"), false},
      {nested(127, "{\"a\":", "}"), true},
      {nested(128, "{\"a\":", "}"), true},
      {nested(129, "{\"a\":", "}"), false},
      {nested(127, "{\"a\":", "}", "{}"), true},
      {nested(128, "{\"a\":", "}", "{}"), false},
      {nested(63, "[{\"a\":", "}]", "[]"), true},
      {nested(64, "[{\"a\":", "}]", "[]"), false},
      {"{\"z\":" + nested(126, "[", "]") + "}", true},
      {"{\"z\":" + nested(127, "[", "]") + "}", true},
      {"{\"z\":" + nested(126, "[", "]", "{}") + "}", true},
      {"{\"z\":" + nested(127, "[", "]", "{}") + "}", false},
      {"{\"c\":" + nested(64, "[{\"a\":", "}]") + "}", false},
      {"{\"b\":[" + nested(62, "{\"a\":[", "]}") + "]}", true},
      {"{\"b\":[" + nested(63, "{\"a\":[", "]}", "[]") + "]}", false},
      // Broken structure, in reported and in skipped values: the fast reader checks a value
      // only as it reads it.
      {"[1}", false},
      {R"({"a":1])", false},
      {"[1,2", false},
      {R"({"a":1)", false},
      {R"({"z":[1,2)", false},
      {R"({"z":{"x":1)", false},
      {R"({"z":{"x":1]})", false},
      {R"({"z":[1}]})", false},
      {R"({"a"})", false},
      {R"({"a":})", false},
      {R"({"z":{"a":}})", false},
      {"[,1]", false},
      {"[1,,2]", false},
      {R"({"z":[1,,2]})", false},
      {"{,}", false},
      {R"({"a":1,,"b":2})", false},
      {"[1 2]", false},
      {R"({"z":[1 2]})", false},
      {R"({"a":1 "b":2})", false},
      {R"({"z":{"a":1 "b":2}})", false},
      {R"(["a" "b"])", false},
      {R"(["a":1])", false},
      {R"({"a",1})", false},
      {R"({"z":{"a",1}})", false},
      {"[{]", false},
      {"[[1]", false},
      {"[]]", false},
      {"]", false},
      {"}", false},
      {R"({"a":1}})", false},
      {R"({"z":[tru]})", false},
      {R"({"z":[nulll]})", false},
      {R"({"z":[falsey]})", false},
      {R"({"z":[nul]})", false},
      {R"({"z":"\q"})", false},
      {R"({"z":{"\ud800":1}})", false},
      {R"({"\ud800":1})", false},
      {R"({"z":["\ud800"]})", false},
      {R"({"z":[--1]})", false},
      {R"({"z":[1e+]})", false},
      {R"({"z":[0x10]})", false},
      {R"({"z":[Infinity,NaN]})", false},
      {R"({"z":[1e400]})", false},
      {R"({"z":[-]})", false},
      {"{\"z\":[\"\x01\"]}", false},
      {"{\"z\":[\"\xff\"]}", false},
      {"{\"a\":\"x\ty\"}", false},
      // Escaped keys and strings in reported and skipped places, read as their text.
      {R"({"\u0061":"\u0041\n","\u007a":{"\"":"\\"},"b":[{"\u0061":"\/"}]})", true},
      {R"({"a":"tail\\","b":[{"a":"\"quoted\""}],"z":"\ud83d\ude00"})", true},
      // Around the value: trailing data, byte order mark, white space, nothing at all.
      {"[1] [2]", false},
      {"[1] x", false},
      {"{} }", false},
      {"1 2", false},
      {std::string("[1]\0x", 5), false},
      {std::string("{\"a\":1}\0 this is not JSON", 26), false},
      {std::string("{\"a\":[1,\0 2]}", 12), false},
      {"\xef\xbb\xbf{\"a\":1}", false},
      {"\xef\xbb\xbf[1]", false},
      {"\xef\xbb[1]", false},
      {" \t\r\n[1] \n", true},
      {"[1,\f2]", false},
      {"/*x*/[1]", false},
      {"[1,]", false},
      {"[nul]", false},
      {"[truex]", false},
      {"[true false]", false},
      {"", false},
      {"   ", false},
      {std::string("\0[1]", 4), false},
      // Scalars at the top: left to the event reader.
      {"7", false},
      {"\"s\"", false},
      {"null", false},
      {"-3.25", false},
  };
  // Long runs before a fault, which the shortened event read cuts; a long integer that an
  // exponent brings back in range, which it values from the digits it kept.
  std::string escapes;
  for (int i = 0; i < 1500; ++i) escapes += "\\n";
  cases.push_back({"{\"a\":\"" + escapes + "\xFF\"}", false});
  cases.push_back({"{\"a\":1" + std::string(2000, '0') + "}", false});
  cases.push_back(
      {"[1,\n" + std::string(2000, ' ') + "\n" + std::string(1500, ' ') + "junk]", false});
  cases.push_back({"[1" + std::string(2000, '0') + "e-1990]", true});
  cases.push_back({"[1" + std::string(2000, '0') + "e-1990,x]", false});
  // Just above halfway between two doubles by a digit the shortened read cuts; and out of range.
  cases.push_back({"{\"a\":[9007199254740993" + std::string(2100, '0') + "1" +
                       std::string(2100, '0') + "e-4201]}",
                   false});
  cases.push_back({"{\"a\":1" + std::string(5000, '0') + "e5}", false});
  // Long fractions and exponents, and zeros after a point that an exponent brings back.
  cases.push_back({"{\"a\":0." + std::string(5000, '0') + "123e5003}", false});
  cases.push_back({"[0." + std::string(3000, '0') + "1e+x]", false});
  cases.push_back({"{\"a\":[-2." + std::string(5000, '7') + "E-3]}", false});
  cases.push_back({"[1" + std::string(1500, '0') + "e-" + std::string(1500, '0') + "1" +
                       std::string(1500, '0') + "]",
                   false});
  // A number too long for the fast reader to keep, valid and not.
  cases.push_back({"[0." + std::string(5000, '3') + "]", false});
  cases.push_back({"[" + std::string(5000, '3') + "]", false});
  // Faults after some KiB of sound text, which the event reader takes up shortly before: after
  // the value, in place of its last bracket, after a long run of literals and brackets.
  std::string items = "[";
  for (int i = 0; i < 300; ++i) items += R"({"a":[1,"b",true],"c":{}},)" + std::string(i % 7, '\n');
  items += "null]";
  cases.push_back({items + " x", false});
  cases.push_back({items.substr(0, items.size() - 1) + "\"", false});
  std::string literals;
  for (int i = 0; i < 300; ++i) literals += "true,[[]],{},null,";
  cases.push_back({items.substr(0, items.size() - 1) + "," + literals + "x]", false});
  return cases;
}

// Shapes the cases are read with: every kind of shape meets every kind of value somewhere.
inline std::vector<JsonShape> json_read_shapes() {
  using Shape = JsonShape;
  return {
      Shape::array(Shape::scalar()),
      Shape::object({{"a", Shape::scalar()},
                     {"b", Shape::array(Shape::object({{"a", Shape::scalar()}}))},
                     {"c", Shape::object({{"a", Shape::array(Shape::scalar())},
                                          {"\xc3\xa9", Shape::scalar()}})},
                     {"n", Shape::array()},
                     {"z", Shape{}}}),
      Shape::array(Shape::array(Shape::scalar())),
      Shape::scalar(),
      Shape{},
  };
}

// Every report of a pruned read, one line each, numbers with their kind: two reads that report
// alike leave equal logs.
class JsonReportLog final : public JsonPrunedSink {
 public:
  void value(nlohmann::json scalar) override {
    log_ += "value " + std::to_string(static_cast<int>(scalar.type())) + " " +
            scalar.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  }
  void begin_object() override { log_ += "{\n"; }
  void member(std::string_view name) override {
    log_ += "member " +
            nlohmann::json(std::string(name))
                .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
            "\n";
  }
  void end_object() override { log_ += "}\n"; }
  void begin_array() override { log_ += "[\n"; }
  void end_array() override { log_ += "]\n"; }
  void counted_array(std::uint64_t items) override {
    log_ += "counted " + std::to_string(items) + "\n";
  }
  void restart() override { log_.clear(); }

  const std::string& text() const { return log_; }

 private:
  std::string log_;
};

// Equal values of equal kinds: unlike ==, tells signed from unsigned integers and 0.0 from -0.0.
inline bool same_json(const nlohmann::json& a, const nlohmann::json& b) {
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case nlohmann::json::value_t::object: {
      if (a.size() != b.size()) return false;
      for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
        if (i.key() != j.key() || !same_json(*i, *j)) return false;
      }
      return true;
    }
    case nlohmann::json::value_t::array: {
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (!same_json(a[i], b[i])) return false;
      }
      return true;
    }
    case nlohmann::json::value_t::number_float:
      return std::bit_cast<std::uint64_t>(a.get<double>()) ==
             std::bit_cast<std::uint64_t>(b.get<double>());
    default:
      return a == b;
  }
}

}  // namespace kestu::testing
