/*
 * Checks which texts pass as a figure's id, a UUID behind the prefix user-, and which as an
 * import's operation id, a UUID alone. The cases keep two refusals of a figure id apart: a wrong
 * prefix and a malformed rest. Texts with slashes and dots matter because these ids serve as
 * folder names in the store. Freshly made ids then go through the same checks.
 */
#include "commands/custom_figures/figure_ids.h"

#include <gtest/gtest.h>

namespace {

using kestu::commands::validate_custom_figure_id;
using kestu::commands::validate_operation_id;

// The prefix is judged before the rest: an empty text and "user" get this error, while "user-"
// alone gets the malformed one.
constexpr const char* kPrefix = "Custom figure ID must start with user-";
constexpr const char* kMalformed = "Custom figure ID is malformed";

TEST(FigureIds, CustomFigureIdTable) {
  struct Case {
    std::string id;
    const char* error;  // nullptr: accepted
  };
  // The UUID may have hyphens or none, stand in braces or follow urn:uuid:, with hex digits in
  // either case, but urn:uuid: itself must be lower case. Nothing may follow, not even a space.
  // The length 42 in one case takes in a zero byte after the 41 visible characters, so a check
  // that stopped at the zero would wrongly accept it.
  const Case cases[] = {
      {"user-0f8fad5b-d9cb-469f-a165-70867728950e", nullptr},
      {"user-0F8FAD5B-D9CB-469F-A165-70867728950E", nullptr},
      {"user-0f8fad5bd9cb469fa16570867728950e", nullptr},
      {"user-{0f8fad5b-d9cb-469f-a165-70867728950E}", nullptr},
      {"user-urn:uuid:0f8fad5b-d9cb-469f-a165-70867728950e", nullptr},
      {"user-00000000-0000-0000-0000-000000000000", nullptr},  // version bits not examined
      {"user-abc", kMalformed},
      {"user-", kMalformed},
      {"user-../x", kMalformed},
      {"user-0f8fad5b-d9cb-469f-a165-70867728950e/..", kMalformed},
      {"user-0f8fad5b-d9cb-469f-a165-70867728950e ", kMalformed},
      {"user-0f8fad5b-d9cb-469f-a165-70867728950ex", kMalformed},
      {"user-URN:UUID:0f8fad5b-d9cb-469f-a165-70867728950e", kMalformed},
      {"user-user-0f8fad5b-d9cb-469f-a165-70867728950e", kMalformed},
      {std::string("user-0f8fad5b-d9cb-469f-a165-70867728950e\0", 42), kMalformed},
      {"User-0f8fad5b-d9cb-469f-a165-70867728950e", kPrefix},
      {"0f8fad5b-d9cb-469f-a165-70867728950e", kPrefix},
      {"user", kPrefix},
      {"", kPrefix},
      {" user-0f8fad5b-d9cb-469f-a165-70867728950e", kPrefix},
  };
  for (const auto& c : cases) {
    const auto result = validate_custom_figure_id(c.id);
    if (c.error == nullptr) {
      EXPECT_TRUE(result.has_value()) << c.id;
    } else {
      ASSERT_FALSE(result.has_value()) << c.id;
      EXPECT_EQ(result.error(), c.error) << c.id;
    }
  }
}

TEST(FigureIds, OperationIdIsAUuidAlone) {
  EXPECT_TRUE(validate_operation_id("0f8fad5b-d9cb-469f-a165-70867728950e").has_value());
  EXPECT_TRUE(validate_operation_id("{0F8FAD5B-D9CB-469F-A165-70867728950E}").has_value());
  EXPECT_TRUE(validate_operation_id("urn:uuid:0f8fad5b-d9cb-469f-a165-70867728950e").has_value());
  // A whole figure id is refused here, so the two kinds of id cannot be exchanged.
  for (const char* bad : {"user-0f8fad5b-d9cb-469f-a165-70867728950e", "../0f8fad5b", "",
                          ".staging", "0f8fad5b-d9cb-469f-a165-70867728950e/"}) {
    const auto result = validate_operation_id(bad);
    ASSERT_FALSE(result.has_value()) << bad;
    EXPECT_EQ(result.error(), "Import operation ID is malformed");
  }
}

TEST(FigureIds, FreshIdsPassTheirChecks) {
  const auto figure = kestu::commands::new_custom_figure_id();
  const auto operation = kestu::commands::new_operation_id();
  ASSERT_TRUE(figure && operation);
  // 5 characters of user- and 36 of a hyphenated UUID make 41.
  EXPECT_EQ(figure->size(), 41u);
  EXPECT_TRUE(validate_custom_figure_id(*figure).has_value());
  EXPECT_TRUE(validate_operation_id(*operation).has_value());
}

}  // namespace
