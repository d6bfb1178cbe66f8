/*
 * Takes a newer release from the manifest to a staged copy beside the install directory. `check`
 * compares versions, keeps a staged copy that already answers with the wanted version, and
 * otherwise lets `unpack` fetch, verify and extract the archive into a scratch folder, from which
 * `stage` renames it to its final name. A staged copy counts only together with its manifest, so
 * the manifest is the first thing removed and the last thing written. Failures travel upwards as
 * message text; `version_of` and `staged_version` reduce them to none.
 */
#include "src/update/release_check.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "lib/unicode/utf8.h"
#include "src/program/version.h"
#include "src/update/fetch.h"
#include "src/update/manifest.h"
#include "src/update/notes_source.h"
#include "src/update/paths.h"
#include "src/update/process.h"
#include "src/update/report.h"
#include "src/update/version.h"

#ifndef KELDO_RELEASES_URL
#define KELDO_RELEASES_URL ""  // the build sets it
#endif

namespace update {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view ARCHIVE = "app.tar.gz";
// The limits are text because `download` receives them so: ten minutes for the archive, half a
// minute for the small signature.
constexpr std::string_view ARCHIVE_SECONDS = "600";
constexpr std::string_view SIGNATURE_SECONDS = "30";
constexpr std::string_view DAMAGED = "the download is damaged (checksum mismatch)";

// Measures the file, then reads exactly that many bytes; the error is the system's text.
std::expected<std::string, std::string> read_whole(const fs::path& file) {
  std::error_code error;
  const auto size = fs::file_size(file, error);
  std::ifstream in(file, std::ios::binary);
  if (error || !in) {
    // The size could be read but the file could not be opened, so the cause is taken from errno.
    if (!error) error = std::error_code(errno, std::generic_category());
    return std::unexpected(error.message());
  }
  std::string bytes(size, '\0');
  // Fewer bytes than measured, as when the file shrank in between, fail the read and end as EIO.
  // An empty file asks for zero bytes and succeeds.
  if (!in.read(bytes.data(), static_cast<std::streamsize>(size))) {
    return std::unexpected(std::error_code(EIO, std::generic_category()).message());
  }
  return bytes;
}

std::string lower_ascii(std::string text) {
  // The unsigned char parameter matters: `tolower` is undefined for the negative values that a
  // plain char can hold.
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// For cleaning up, where a path that isn't there is no error and a failed removal shows up in the
// step that needs the path free.
void remove_all_quietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

// The version that the install directory's program reports, none when it reports none; an error when quitting or
// the time limit cut the probe short, which then said nothing about the program.
std::expected<std::optional<std::string>, std::string> probe_version(const fs::path& app) {
  Command probe((app / PROGRAM).string(), {"--version"});
  probe.discard_errors = true;
  probe.time_limit = PROBE_LIMIT;
  const auto output = execute(probe);
  // `execute` reports each failure as text, so an interrupted probe is recognized by comparing
  // with its two constants. Any other error, such as a missing program, counts as "reports no
  // version" below.
  if (!output && (output.error() == STOPPED || output.error() == TIMED_OUT)) {
    return std::unexpected(update::quoted(probe.program) + ": " + output.error());
  }
  if (!output || !output->success) return std::nullopt;
  const std::string text = trimmed_text(output->out);
  // With the executable name "keldo-writer", the output "keldo-writer 0.1.6" and a line feed is
  // trimmed and gives "0.1.6". Whatever follows the prefix is kept as it is, so extra words make
  // the later equality test fail.
  const std::string prefix = std::string(program::EXECUTABLE_NAME) + " ";
  if (!text.starts_with(prefix)) return std::nullopt;
  return text.substr(prefix.size());
}

// `staged_version`, with an error when quitting or the time limit cut the staged program's probe short: the
// staged copy is then kept, since only an answer of the program can prove it wrong.
std::expected<std::optional<std::string>, std::string> probe_staged(const fs::path& root) {
  const fs::path manifest = beside(root, ".new.json");
  const auto text = read_whole(manifest);
  if (!text) return std::nullopt;
  auto version = staged_manifest_version(*text);
  if (!version) return std::nullopt;
  const fs::path staged = beside(root, ".new");
  const auto reported = probe_version(staged);
  if (!reported) return std::unexpected(reported.error());
  // A program that reported no version compares unequal too, so a copy that cannot start is
  // discarded like one of another version.
  if (*reported == version) return version;
  report("update: staged executable does not match its verified manifest; discarding it");
  std::error_code ignored;
  // The manifest goes first: if the removal is interrupted, what remains of the folder no longer
  // counts as staged.
  fs::remove(manifest, ignored);
  remove_all_quietly(staged);
  return std::nullopt;
}

// Moves the verified copy into place beside the running one, manifest last, so that a staged copy without its
// manifest never counts as staged.
std::expected<void, std::string> stage(const fs::path& root, const fs::path& app, const std::string& version) {
  // The program is probed in the scratch folder before anything is moved, so a download that
  // doesn't run leaves an earlier staged copy untouched.
  const auto reported = probe_version(app);
  if (!reported) return std::unexpected(reported.error());
  if (*reported != version) return std::unexpected("the download doesn't run as " + version);
  const fs::path staged = beside(root, ".new");
  const fs::path manifest = beside(root, ".new.json");
  std::error_code error;
  // Removing the old manifest before the old copy keeps it from ever vouching for the new one.
  fs::remove(manifest, error);
  remove_all_quietly(staged);
  // A rename cannot replace a folder that still holds files, so leftovers that the quiet removal
  // missed surface as this error.
  fs::rename(app, staged, error);
  if (error) return std::unexpected(staged.string() + ": " + error.message());
  if (const std::error_code written = replace_file(manifest, staged_manifest(version))) {
    return std::unexpected(written.message());
  }
  return {};
}

}  // namespace

std::string releases() {
  if (const char* value = std::getenv("KELDO_RELEASES_URL")) {
    const std::string_view text(value);
    if (unicode::valid_utf8(text) == text) return std::string(text);
  }
  return KELDO_RELEASES_URL;
}

// The steps run from cheap to costly, and nothing is downloaded until the manifest names a newer
// version that isn't staged yet.
CheckResult check(const fs::path& root, std::string_view public_key) {
  const std::string base = releases();
  const auto text = curl_text(base + "/" + std::string(MANIFEST));
  if (!text) return std::unexpected(text.error());
  const auto release = read_manifest(*text);
  if (!release) return std::unexpected(release.error());
  const std::string& version = release->version;
  // An equal version isn't newer either, so an up-to-date program ends here with none.
  if (!newer(version, program::VERSION)) return std::nullopt;

  if (!update::notes::has(version)) {
    // The changelog is optional: when it cannot be fetched, the update goes on without it.
    if (const auto changelog = curl_text(base + "/app/" + version + "/changelog.md")) update::notes::cache(*changelog);
  }
  const auto already = probe_staged(root);
  // An interrupted probe ends the check, since going on would replace a staged copy that may be
  // fine.
  if (!already) return std::unexpected(already.error());
  // A staged copy of another version falls through: with 0.1.6 staged and 0.1.7 advertised,
  // `stage` replaces the former.
  if (*already == version) return version;
  if (!release->target) return std::nullopt;

  report("downloading Keldo Writer " + version);
  const fs::path dir = beside(root, ".download");
  // An earlier check that was cut short may have left its files here.
  remove_all_quietly(dir);
  std::error_code error;
  fs::create_directories(dir, error);
  if (error) return std::unexpected(dir.string() + ": " + error.message());

  // The result is held back so that the scratch folder is removed on success and failure alike.
  // After a success the program's folder has already been renamed out of it.
  std::expected<void, std::string> staged;
  if (const auto app = unpack(release->target->url, release->target->sha256, dir, public_key)) {
    staged = stage(root, *app, version);
  } else {
    staged = std::unexpected(app.error());
  }
  remove_all_quietly(dir);
  if (!staged) return std::unexpected(staged.error());
  return version;
}

std::expected<fs::path, std::string> unpack(std::string_view url, std::string_view sha256, const fs::path& dir,
                                            std::string_view public_key) {
  // Nothing is fetched that could not be verified.
  if (public_key.empty()) return std::unexpected(std::string(NO_RELEASE_KEY));
  const fs::path archive = dir / ARCHIVE;
  // `+=` extends the file name to "app.tar.gz.sig", where `/=` would name something inside a
  // folder.
  fs::path signature = archive;
  signature += ".sig";
  if (auto fetched = download(url, archive, ARCHIVE_SECONDS); !fetched) return std::unexpected(fetched.error());
  if (auto fetched = download(std::string(url) + ".sig", signature, SIGNATURE_SECONDS); !fetched) {
    return std::unexpected("the download's signature cannot be fetched: " + fetched.error());
  }
  const auto bytes = read_whole(archive);
  if (!bytes) return std::unexpected(bytes.error());
  // The manifest's digest may be in capitals while ours is in lower case. This test finds a
  // damaged transfer; the signature below proves where the archive came from.
  if (update::sha256(*bytes) != lower_ascii(std::string(sha256))) return std::unexpected(std::string(DAMAGED));
  const auto signed_bytes = read_whole(signature);
  if (!signed_bytes) return std::unexpected(signed_bytes.error());
  if (auto verified = verify_signature(*bytes, *signed_bytes, public_key); !verified)
    return std::unexpected(verified.error());

  // Extraction waits for both checks. The paths are separate arguments without a shell, so spaces
  // in them need no quoting.
  if (auto unpacked = run(Command("/usr/bin/tar", {"-xzf", archive.string(), "-C", dir.string()})); !unpacked) {
    return std::unexpected(unpacked.error());
  }
  // The folder isn't looked for here: if the archive lacks it, `stage` fails because no program
  // there answers.
  return dir / ARCHIVE_FOLDER;
}

// Collapses the two levels: an interrupted probe and a program without a version both become none.
std::optional<std::string> version_of(const fs::path& app) { return probe_version(app).value_or(std::nullopt); }

// The interrupted case reads as nothing staged to the caller, though the copy stays on disk for a
// later attempt.
std::optional<std::string> staged_version(const fs::path& root) { return probe_staged(root).value_or(std::nullopt); }

}  // namespace update
