#pragma once
// The shapes of menu and dialog resources. The resources themselves are data in resources/.
#include <string>
#include <vector>

namespace tk::platform {

// An item with children is a sub-pop-up (one level deep); otherwise a command item.
struct MenuItem {
    int id = 0;
    std::string text;
    std::vector<MenuItem> items;
};

struct MenuPopup {
    std::string text;
    std::vector<MenuItem> items;
    bool rightAligned = false; // the "Help" pop-up stands at the right end of the bar
};

struct MenuResource {
    std::string name;
    std::vector<MenuPopup> popups;
};

// Positions and sizes are dialog units: a quarter of the average character width across, an
// eighth of the character height down.
struct DialogControl {
    enum class Kind { Text, CentredText, Icon, BlackFrame, OkButton };
    Kind kind = Kind::Text;
    int x = 0, y = 0, width = 0, height = 0;
    std::string text;
};

struct DialogResource {
    std::string name;
    std::string caption;
    int x = 0, y = 0, width = 0, height = 0;
    std::vector<DialogControl> controls;
};

} // namespace tk::platform
