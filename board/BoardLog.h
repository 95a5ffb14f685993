#pragma once

#include <source_location>
#include <string_view>

// Logs an error of the board through the toolkit's log manager (error level,
// tag "board", with the place in the source); when no manager is installed or
// it does not take error entries, the text goes to standard error. Never
// shows anything to the user.
void LogBoardError(std::string_view message, std::source_location where = std::source_location::current());
