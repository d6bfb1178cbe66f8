/*
 * Builds two status sentences: one names the version it is given, the other the program's own
 * VERSION.
 */
#include "src/text_change/text_change.h"

#include "src/program/version.h"

namespace text_change {

std::string ready_text(std::string_view version) { return "Keldo Writer " + std::string(version) + " is ready"; }

std::string up_to_date_text() { return "Keldo Writer " + std::string(program::VERSION) + " is up to date"; }

}  // namespace text_change
