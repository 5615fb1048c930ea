#pragma once

#include <string>
#include <vector>

// A line of the program log from its UTF-8 wording in the source: the code page 1250 text with
// each "%s" filled, in order, by the code page 1250 args.
std::string LogText(const char *utf8, const std::vector<std::string> &args = {});
