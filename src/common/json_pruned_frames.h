#pragma once
// What a pruned read keeps as it goes through a text's values: the containers open, each with
// its shape, and the shape of the value it stands at. Both readers' events drive it, so they
// report alike.
#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/json_pruned_read.h"

namespace kestu {

class JsonPrunedFrames {
 public:
  JsonPrunedFrames(const JsonShape& shape, int max_depth, JsonPrunedSink& sink)
      : root_(shape), max_depth_(max_depth), sink_(sink) {}

  // Whether no container is open: a value now is the text's top value.
  bool at_top() const { return open_.empty(); }

  // The shape of the value the reader now stands at; null when it is not reported. Counts it
  // when it is an item of a counted array. Called once for each value.
  const JsonShape* arrive();
  // Reports a scalar whose shape arrive() gave; a string cut to the sink's kept bytes.
  void report(const JsonShape* shape, nlohmann::json scalar);
  // The same for a string.
  void report_text(const JsonShape* shape, std::string_view scalar);
  // How much of a reported string the sink keeps.
  std::size_t kept_string_bytes() const { return sink_.kept_string_bytes(); }
  // The key of the innermost object's next member.
  void key(std::string_view name);
  // A container starts; false when it would nest deeper than the limit.
  bool open(bool is_array);
  void close();

 private:
  struct Frame {
    const JsonShape* shape;  // null when the container is not reported
    bool is_array;
    bool counting = false;  // an array whose items are only counted
    std::uint64_t items = 0;
  };

  const JsonShape& root_;
  int max_depth_;
  JsonPrunedSink& sink_;
  std::vector<Frame> open_;          // containers open, innermost last
  const JsonShape* next_ = nullptr;  // the shape of the innermost object's next member
};

}  // namespace kestu
