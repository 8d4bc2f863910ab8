// The tool's helps: each command's own usage, options and exit statuses,
// and one screen of the commands.
#pragma once

#include <string>
#include <vector>

namespace jury {

// `jury help COMMAND`, `jury COMMAND --help`: that command's own usage (a command bit).
std::string help_text(unsigned command);
// `jury --help`: a screen that points at the commands' helps.
std::string overview();
// The command of a name as typed (a command bit), or 0; every command's name.
unsigned command_of(const std::string& name);
std::vector<std::string> command_names();

}  // namespace jury
