// The checkers the jury tool knows, by name.
#pragma once

#include <string_view>

#include "check.h"

namespace jury {

// The checker of that name, or null.
const Checker* find_checker(std::string_view name);

}  // namespace jury
