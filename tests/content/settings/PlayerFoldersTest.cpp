#include "content/settings/PlayerFolders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using content::PlayerFolder;

// The four variables the folders read, set for a test's life and put back after.
class Environment {
 public:
  Environment() {
    for (const char* v : kVariables) {
      const char* old = std::getenv(v);
      saved_.push_back(old ? std::optional<std::string>(old) : std::nullopt);
    }
  }
  ~Environment() {
    for (size_t i = 0; i < std::size(kVariables); ++i)
      if (saved_[i])
        setenv(kVariables[i], saved_[i]->c_str(), 1);
      else
        unsetenv(kVariables[i]);
  }
  void set(const char* variable, const char* value) {
    if (value)
      setenv(variable, value, 1);
    else
      unsetenv(variable);
  }

  static constexpr const char* kVariables[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                               "XDG_CACHE_HOME"};

 private:
  std::vector<std::optional<std::string>> saved_;
};

TEST(PlayerFolders, FollowTheBaseDirectoriesAndFallBackToHome) {
  struct Case {
    PlayerFolder folder;
    const char* xdg;   // the folder's own variable (nullptr: unset)
    const char* home;  // HOME
    const char* expected;
  };
  const Case cases[] = {
      {PlayerFolder::Config, "/x/config", "/home/p", "/x/config/wakerider"},
      {PlayerFolder::Config, nullptr, "/home/p", "/home/p/.config/wakerider"},
      {PlayerFolder::Data, "/x/data", "/home/p", "/x/data/wakerider"},
      {PlayerFolder::Data, nullptr, "/home/p", "/home/p/.local/share/wakerider"},
      {PlayerFolder::Cache, "/x/cache", "/home/p", "/x/cache/wakerider"},
      {PlayerFolder::Cache, nullptr, "/home/p", "/home/p/.cache/wakerider"},
      // Relative or empty values are not a base directory: the default under HOME instead.
      {PlayerFolder::Data, "relative/data", "/home/p", "/home/p/.local/share/wakerider"},
      {PlayerFolder::Cache, "", "/home/p", "/home/p/.cache/wakerider"},
      // Nowhere to keep anything: empty, and the game keeps nothing.
      {PlayerFolder::Config, nullptr, nullptr, ""},
      {PlayerFolder::Cache, nullptr, "home-relative", ""},
  };
  const char* variableOf[] = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"};
  for (const Case& c : cases) {
    Environment env;
    for (const char* v : variableOf) env.set(v, "/somewhere/else");  // other folders' values
    env.set(variableOf[static_cast<int>(c.folder)], c.xdg);
    env.set("HOME", c.home);
    EXPECT_EQ(content::playerFolder(c.folder).string(), c.expected)
        << variableOf[static_cast<int>(c.folder)] << "=" << (c.xdg ? c.xdg : "(unset)")
        << " HOME=" << (c.home ? c.home : "(unset)");
  }
}

}  // namespace
