#pragma once
// The two small JSON documents of an update: the release manifest at "<releases>/app/latest.json", which names
// the newest version and, per platform, its archive and the archive's digest; and the manifest written beside a
// staged release, {"version":"<v>"}, which says which version it is.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace update {

// The manifest's path below the release base address.
inline constexpr std::string_view MANIFEST = "app/latest.json";

// This build's platform key in the manifest: "linux-" and the processor architecture.
#if defined(__x86_64__)
inline constexpr std::string_view PLATFORM = "linux-x86_64";
#elif defined(__aarch64__)
inline constexpr std::string_view PLATFORM = "linux-aarch64";
#else
#error "Keldo Writer's releases are built for x86_64 and aarch64"
#endif

// The archive of one platform: its address and its SHA-256 in hexadecimal digits of either case.
struct Target {
  std::string url;
  std::string sha256;
};

// What the release manifest says: the newest version, and this platform's archive when both members are strings.
struct Release {
  std::string version;
  std::optional<Target> target;
};

// The manifest's text read; fails with "app/latest.json: <the JSON reader's error>" or
// "app/latest.json: no version". Members of another type read as missing.
std::expected<Release, std::string> read_manifest(std::string_view text);

// The staged release's manifest: {"version":"<v>"}, compact, written by the JSON writer.
std::string staged_manifest(std::string_view version);

// The version a staged release's manifest names; none when it is not JSON (blanks may follow the value) or has
// no version string.
std::optional<std::string> staged_manifest_version(std::string_view text);

}  // namespace update
