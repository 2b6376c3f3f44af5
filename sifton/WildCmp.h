#pragma once
// File-mask matching: "*" any run of units, "?" any one unit, every other unit only itself (case
// counts). "*.*" alone selects every name, dotless ones too, as Linux users expect of it.
#include <string_view>

namespace sifton {

bool WildCmp(std::u16string_view mask, std::u16string_view name);

}  // namespace sifton
