#pragma once

#include <string>

namespace eng::log {

// How much the program says on stderr; each level includes the ones above it.
enum class Level { Error, Warning, Info, Debug };

// One logger for the whole program, SDL's own messages included: every line reads
// "<program>: <level>: <message>". Until configure() is called, SDL's defaults apply.
// Programs start quiet (Warning) and say more with --verbose (Debug).
void configure(const std::string& program, Level level);
Level level();
bool enabled(Level level);
const std::string& programName();

void error(const char* format, ...) __attribute__((format(printf, 1, 2)));
void warning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void info(const char* format, ...) __attribute__((format(printf, 1, 2)));
void debug(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace eng::log
