#pragma once
// The handler of every application command the pages call: matches the name, extracts the
// arguments, runs the body and answers with compact JSON or one error text.
#include <string_view>

#include "common/result.h"
#include "shell/invocation.h"

namespace kestu {

enum class Runs {
  main,  // to completion on the main thread, within the dispatch of the call
  task,  // the whole call (extraction included) on the worker pool; answered from the main thread
};

struct CommandEntry {
  std::string_view name;
  Runs runs;
  // Extracts the arguments and runs the body: the answer's JSON text or the error text.
  Result<std::string> (*run)(shell::Invocation& call);
};

// The entry for a command name, matched exactly; nullptr for any other name (command_table.cpp).
const CommandEntry* find_command(std::string_view name);

// Answers the call (now, or later from the worker pool) and returns true when the name is a
// command of the table; returns false, leaving the call untouched, for any other name.
bool dispatch_command(shell::Invocation& call);

// Runs one entry for the call: within this call for Runs::main, on the call's worker pool for
// Runs::task (answered later from the main thread). The call's reply is used up either way.
void dispatch_entry(const CommandEntry& entry, shell::Invocation& call);

}  // namespace kestu
