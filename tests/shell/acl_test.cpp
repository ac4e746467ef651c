/*
 * Tests the application's real permission table at two levels: which window labels and page
 * origins may call a shell command, and which addresses the opener may open. Command checks go
 * through a helper that also verifies the refusal text. Address checks take the release scope from
 * the same table and judge whole URLs against it. The lists hold many near misses, because a match
 * that is slightly too loose would still pass the plain cases.
 */
#include "shell/acl.h"
#include "main/permissions.h"
#include "shell/url_scope.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Built on first use and shared by the tests, so references into it stay valid until the program
// ends.
const shell::AclTable& acl() {
  static const shell::AclTable table = kestu::permission_set();
  return table;
}

// Answers only yes or no, but records a failure as well if a refusal does not carry the expected
// text.
bool allowed(const std::string& command, const std::string& label,
             std::string_view origin = shell::kLocalOrigin) {
  auto grant = shell::check_acl(acl(), command, label, origin);
  if (!grant) {
    EXPECT_EQ(grant.error(), "Command " + command + " not allowed by ACL");
  }
  return grant.has_value();
}

TEST(Acl, GrantsPerWindowLabel) {
  struct Case {
    const char* command;
    bool main;
    bool pet;
  };
  // The last entries differ from a granted name by a trailing space, a capital letter or a missing
  // command part. All are refused, so names are matched exactly.
  const Case cases[] = {
      {"plugin:window|outer_position", true, true},
      {"plugin:window|set_position", true, true},
      {"plugin:window|set_size", true, true},
      {"plugin:window|start_dragging", true, true},
      {"plugin:window|hide", true, true},
      {"plugin:window|current_monitor", true, true},
      {"plugin:window|primary_monitor", true, true},
      {"plugin:window|internal_toggle_maximize", true, true},
      {"plugin:event|listen", true, true},
      {"plugin:event|unlisten", true, true},
      {"plugin:dialog|open", true, false},
      {"plugin:dialog|save", true, false},
      {"plugin:dialog|message", true, false},
      {"plugin:dialog|confirm", true, false},
      {"plugin:dialog|ask", true, false},
      {"plugin:opener|open_url", true, false},
      // never granted
      {"plugin:app|version", false, false},
      {"plugin:window|close", false, false},
      {"plugin:window|destroy", false, false},
      {"plugin:window|set_title", false, false},
      {"plugin:window|set_decorations", false, false},
      {"plugin:event|emit", false, false},
      {"plugin:opener|open_path", false, false},
      {"plugin:opener|reveal_item_in_dir", false, false},
      {"plugin:tray|new", false, false},
      {"plugin:path|resolve_directory", false, false},
      {"plugin:window|hide ", false, false},
      {"plugin:Window|hide", false, false},
      {"plugin:window", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(allowed(c.command, "main"), c.main) << c.command;
    EXPECT_EQ(allowed(c.command, "pet"), c.pet) << c.command;
    // Labels are matched exactly too: an unknown one gets nothing, and "Main" is not "main".
    EXPECT_FALSE(allowed(c.command, "settings")) << c.command;
    EXPECT_FALSE(allowed(c.command, "Main")) << c.command;
  }
}

TEST(Acl, OnlyTheApplicationsOwnPagesAreAdmitted) {
  EXPECT_TRUE(allowed("plugin:window|hide", "main", "kestu://localhost"));
  // Scheme and host of an origin are compared without regard to case.
  EXPECT_TRUE(allowed("plugin:window|hide", "main", "KESTU://LOCALHOST"));
  // "null" is what browsers send for an opaque origin. Neither it nor an empty origin may count as
  // the application's own, and another host under the right scheme is refused as well.
  for (const char* origin :
       {"https://assets.vellicor.app", "http://localhost:5173", "kestu://evil", "null", ""}) {
    EXPECT_FALSE(allowed("plugin:window|hide", "main", origin)) << origin;
  }
}

TEST(OpenerScope, AdmitsOnlyReleaseAddressesOnTheOfficialHost) {
  const shell::UrlScope* scope = acl().scope(kestu::kReleaseUrlScope);
  // The scope is looked up by name and is null when the table has none of that name, so this
  // guards the uses below.
  ASSERT_NE(scope, nullptr);
  const std::string host = KESTU_OFFICIAL_ASSET_HOST;
  std::string upper_host;
  for (char c : host) upper_host.push_back(static_cast<char>(std::toupper(c)));
  // Case in scheme and host, the default port 443 written out, and a query or fragment make no
  // difference. The bare folder passes as long as its trailing slash is there.
  const std::string admitted[] = {
      "https://" + host + "/releases/macos/Vellicor-0.1.5.dmg",
      "https://" + upper_host + "/releases/macos/Vellicor-0.1.5.dmg",
      "HTTPS://" + host + "/releases/macos/a/b.pkg?sig=1#x",
      "https://" + host + ":443/releases/macos/v.dmg",
      "https://" + host + "/releases/macos/",
  };
  for (const auto& url : admitted) EXPECT_TRUE(shell::judge_url(*scope, url).has_value()) << url;

  // Covers a host that merely contains the official one, other ports, user information and paths
  // that climb out. "/releases/macos/../windows/v.exe" begins with the allowed folder but resolves
  // to "/releases/windows/v.exe"; "%2e" is an encoded dot, and browsers read a backslash as a
  // slash. The path, unlike the host, is compared with case.
  const std::string refused[] = {
      "http://" + host + "/releases/macos/v.dmg",
      "https://evil.example/releases/macos/v.dmg",
      "https://" + host + ".evil.example/releases/macos/v.dmg",
      "https://evil" + host + "/releases/macos/v.dmg",
      "https://" + host + ":8443/releases/macos/v.dmg",
      "https://" + host + ":80/releases/macos/v.dmg",
      "https://user@" + host + "/releases/macos/v.dmg",
      "https://user:secret@" + host + "/releases/macos/v.dmg",
      "https://" + host + "/releases/macos/../windows/v.exe",
      "https://" + host + "/releases/macos/a/../../windows/v.exe",
      "https://" + host + "/releases/macos/%2e%2e/windows/v.exe",
      "https://" + host + "/releases/macos/%2E./v.exe",
      "https://" + host + "/releases/macos/..\\v.exe",
      "https://" + host + "/releases/macos",
      "https://" + host + "/releases/macosx/v.dmg",
      "https://" + host + "/Releases/macos/v.dmg",
      "https://" + host + "/releases/windows/v.exe",
      "https://" + host + "/releases/macos/v .dmg",
      " https://" + host + "/releases/macos/v.dmg",
      host + "/releases/macos/v.dmg",
      "file:///releases/macos/v.dmg",
      "javascript:alert(1)",
      "",
  };
  for (const auto& url : refused) {
    auto judged = shell::judge_url(*scope, url);
    // The message reads *judged only when the assertion fails, which is when there is a value to
    // read.
    ASSERT_FALSE(judged.has_value()) << url << " -> " << *judged;
    EXPECT_EQ(judged.error(), "Not allowed to open url " + url);
  }
}

TEST(OpenerScope, DenyPatternsWinOverAllowPatterns) {
  // The first list allows and the second denies. "/private/a" matches both and is refused.
  shell::UrlScope scope{{"https://example.com/*"}, {"https://example.com/private/*"}};
  EXPECT_TRUE(shell::judge_url(scope, "https://example.com/public/a").has_value());
  EXPECT_FALSE(shell::judge_url(scope, "https://example.com/private/a").has_value());
  // An empty scope admits nothing, so a missing allow list never opens everything.
  EXPECT_FALSE(shell::judge_url(shell::UrlScope{}, "https://example.com/").has_value());
}

}  // namespace
