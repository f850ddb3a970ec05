#pragma once
// Runs one command to completion at the command boundary: the windows' fields are
// taken before it, its errors are caught and shown, and every window and the menu
// show the state it leaves.

#include <functional>

class TCommandRunner {
public:
    virtual void run_command(const std::function<void()>& command) = 0;

protected:
    ~TCommandRunner() = default;
};
