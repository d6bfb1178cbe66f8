/*
 * Answers a version request on standard output; any other start only prints a notice on standard
 * error.
 */
#include "src/startup.h"

#include <cstdio>

namespace startup {

// The null test must come first, because building a string_view from a null pointer is undefined.
bool asks_for_version(std::span<const char* const> args) {
    return args.size() >= 2 && args[1] != nullptr && std::string_view(args[1]) == "--version";
}

int run(std::span<const char* const> args) {
    if (asks_for_version(args)) {
        // The explicit length is an int because `%.*s` requires one.
        std::printf("%.*s %.*s\n", static_cast<int>(EXECUTABLE_NAME.size()), EXECUTABLE_NAME.data(),
                    static_cast<int>(VERSION.size()), VERSION.data());
        return 0;
    }
    // The editor window is not part of this build yet.
    std::fprintf(stderr, "%.*s: start-up: the editor window is not available in this build yet\n",
                 static_cast<int>(EXECUTABLE_NAME.size()), EXECUTABLE_NAME.data());
    return 0;
}

}  // namespace startup
