/* The bridge module's C interface: the operating system's on-device language model and its spell checker.
 *
 * Conventions of every entry point: strings are UTF-8 ending in a NUL byte; input strings are borrowed for the
 * call only (the bridge copies them at once, replacing invalid UTF-8 by U+FFFD); every string the bridge returns
 * is allocated with the C library's allocator and the caller releases it with free(). */
#ifndef KELDO_BRIDGE_H
#define KELDO_BRIDGE_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- System on-device language model ---- */

/* NULL when the system model can be used; otherwise a new sentence saying why not. */
char* keldo_apple_unavailable(void);

/* Receives the answer so far (never a delta) and the caller's context; false asks the generation to stop. */
typedef bool (*keldo_apple_text_callback)(const char* text, void* context);

/* Generates an answer to `prompt` under `instructions`, blocking until it has ended. The callback runs on the
 * bridge's own threads, never on the caller's and never after the return. `structured` asks for the writing
 * review as JSON (the callback then sees only the empty text once). Writes whether the result is an error
 * sentence ("Stopped." after a cancellation) to `failed`. The result is new and never NULL. */
char* keldo_apple_stream(uint64_t identifier, const char* instructions, const char* prompt, void* context,
                         keldo_apple_text_callback callback, bool structured, bool* failed);

/* Asks the generation registered under `identifier` to stop; returns at once. Unknown identifiers are ignored. */
void keldo_apple_cancel(uint64_t identifier);

/* ---- System spell checker: its entry points are declared in bridge/spelling.h ---- */

#ifdef __cplusplus
}
#endif

#endif /* KELDO_BRIDGE_H */
