#pragma once
// Putting a staged release in place: the install directory moves aside to `beside(root, ".old")` and the staged
// copy takes its place, with the old one moved back when that fails; a marker file tells the next start that
// the previous copy may go. Then the program starts again from the new copy, through a small shell script that
// waits for this process to end and execs the new copy's own program.
//
// Each operation has a form for this process's install directory (none in a build from source) and one that
// takes the directory, and the process to wait for, explicitly.

#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

namespace update {

// ".updated" in the writer's data folder: present after a swap.
std::filesystem::path marker();

// Moves the staged copy into place; true on success. On failure the install directory is as it was (unless the
// move back failed too, which is reported) and the staged copy stays.
bool swap(const std::filesystem::path& root);

// Swaps in the staged release when it is the one the checker found ready and newer than the running version. Run
// at quit: the staged program's answer is waited for PROBE_LIMIT at most, and a copy that gives none stays staged
// for the next start.
bool apply();
bool apply(const std::optional<std::filesystem::path>& root);

// "Restart to update": swaps in the ready release as `apply` does and, when that happened, starts the program of
// the install directory again once `waiting_for` has ended, expecting no version. True when the swap happened,
// also when the new copy could not be started (which is reported): it is in place, and the writer starts it.
bool restart();
bool restart(const std::optional<std::filesystem::path>& root, pid_t waiting_for);

// The first step of `main`: a process started by the relaunch stops expecting (and says so when it is not the
// version it was meant to be); otherwise a staged newer release is swapped in and relaunched. True when this
// process must end at once.
bool apply_on_startup();
bool apply_on_startup(const std::optional<std::filesystem::path>& root, pid_t waiting_for);

// Starts the program of the install directory again once `waiting_for` has ended, telling it the version it is
// expected to be, if any. True when the script started; it is not waited for.
bool relaunch_expected(const std::optional<std::string>& expected);
bool relaunch_expected(const std::optional<std::filesystem::path>& root, const std::optional<std::string>& expected,
                       pid_t waiting_for);

// After a swap (the marker is there): removes the marker and the previous copy.
void after_update();
void after_update(const std::optional<std::filesystem::path>& root);

}  // namespace update
