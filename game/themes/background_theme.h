#pragma once
// One entry of the theme catalogue's background list.

#include <string>

namespace game {

class BackGroundTheme {
public:
    BackGroundTheme() = default;
    explicit BackGroundTheme(std::string name) : msThemeName(std::move(name)) {}

    const std::string& ThemeName() const { return msThemeName; }
    void setThemeName(std::string name) { msThemeName = std::move(name); }

private:
    std::string msThemeName;
};

}  // namespace game
