#pragma once

#include <string>

// A value from the command line or an input line as it may be quoted back in a message:
// printable ASCII only (anything else shows as '?'), at most 40 characters, then "...".
std::string excerpt(const std::string& text);
