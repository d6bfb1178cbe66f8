#pragma once
// One release check for the install directory at `root`: read the release manifest, fetch a newer release's
// changelog for What's new, download its archive and signature, verify both, unpack it, make sure its program
// runs as the advertised version, and stage it beside the running copy (`beside(root, ".new")` with its manifest
// at `beside(root, ".new.json")`). The check runs only on the checker thread; the running copy is never touched.

#include <chrono>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "src/update/signature.h"

namespace update {

// The folder that a release archive holds at its top, and the program inside an install directory.
inline constexpr std::string_view ARCHIVE_FOLDER = "keldo-writer";
inline constexpr std::string_view PROGRAM = "bin/keldo-writer";

// A check's outcome: the version staged and ready, nothing (no newer release, none for this platform), or the
// message of what failed.
using CheckResult = std::expected<std::optional<std::string>, std::string>;

// The release base address: KELDO_RELEASES_URL when it is set and UTF-8, taken verbatim (even empty); else the
// built-in one, a build setting.
std::string releases();

// One release check for the install directory at `root`, verifying the archive against `public_key`.
CheckResult check(const std::filesystem::path& root, std::string_view public_key = RELEASE_KEY);

// Downloads the archive and its signature into `dir`, verifies the digest and the signature, and unpacks it;
// the path of the unpacked install directory.
std::expected<std::filesystem::path, std::string> unpack(std::string_view url, std::string_view sha256,
                                                         const std::filesystem::path& dir, std::string_view public_key);

// How long a program may take to answer "--version": a copy that hangs holds up neither quitting nor a start.
inline constexpr std::chrono::seconds PROBE_LIMIT{5};

// The version that the install directory's program reports for "--version" ("keldo-writer <version>"), none
// when it reports none or none within PROBE_LIMIT.
std::optional<std::string> version_of(const std::filesystem::path& app);

// The staged version when the staged manifest and the staged program agree; a staged copy that disagrees is
// discarded. An unreadable manifest counts as nothing staged and is left alone, and so does a probe of the staged
// program that quitting or the time limit cut short: only the program's own answer can prove the copy wrong (the
// next start tries again).
std::optional<std::string> staged_version(const std::filesystem::path& root);

}  // namespace update
