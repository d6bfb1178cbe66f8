/* The bridge's spell checker, a C interface served by Hunspell.
 *
 * Conventions: every string is UTF-8 ending in a NUL byte. Input strings are borrowed for the call and copied at
 * once (but a part's text, which keldo_spelling_check_part reads in place). Every string the bridge hands out is
 * allocated with malloc (a strdup copy) and belongs to the receiver, which releases it with free().
 *
 * The dictionaries are those of the writer's languages (LANGUAGE, then LC_ALL, LC_MESSAGES or LANG) installed in
 * the folders of DICPATH, else in "/usr/share/hunspell", and always en_US beside them; they are loaded on first
 * use (see bridge/dictionaries.h, and keldo_spelling_use_dictionary to choose one). Words learned with
 * keldo_spelling_learn are kept one a line in "learned-words.txt" in the writer's data folder (bridge/data_folder.h)
 * and added to the checker whenever the dictionary is loaded, so they survive a restart.
 */
#ifndef KELDO_BRIDGE_SPELLING_H
#define KELDO_BRIDGE_SPELLING_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Checks the whole of `text` on the bridge's own thread and returns at once. Later `completion` is called exactly
 * once with `context` unchanged and a newly allocated answer that the completion owns:
 *   - a compact JSON array of objects {"start": n, "end": n}, one per misspelt word in text order, n being UTF-8
 *     byte offsets into `text` exactly as the caller passed it ("[]" when nothing is misspelt), or
 *   - "!" followed by a sentence that says why the text could not be checked (for example a missing dictionary).
 * The completion runs on the main queue installed with keldo_spelling_set_main_queue, or on the checking thread
 * while none is installed. `context` must stay valid until the completion has run. */
void keldo_spelling_check(const char* text, void* context, void (*completion)(void* context, char* answer));

/* Checks `text`, a part of the caller's document that stands at byte `offset` of it, as keldo_spelling_check checks a
 * whole text, on the same thread and in turn with its checks, leaving the answer that keldo_spelling_check keeps for
 * the next one untouched. A line break ends every word, so a part of whole lines is checked the same alone as within
 * the document. Later, on the checking thread, `read(context, dictionary, answer)` is called exactly once with a
 * newly allocated answer that `read` owns, of keldo_spelling_check's form but with offsets into the document (into
 * `text` plus `offset`), and `dictionary`, the state of the dictionaries the part was checked under: a number that
 * changes whenever their answers may have (a word learned, another dictionary chosen), so that answers given under
 * another are known to be stale. Then `completion(context)` is called exactly once, where and as keldo_spelling_check
 * calls its completion. `context` must stay valid until the completion has run, and `text`, unlike the other input
 * strings, is not copied: it must stay valid and unchanged until `read` has run. */
typedef void (*keldo_spelling_part_reader)(void* context, uint64_t dictionary, char* answer);
void keldo_spelling_check_part(const char* text, size_t offset, void* context, keldo_spelling_part_reader read,
                               void (*completion)(void* context));

/* At most five guesses for `word`, best first, as a newly allocated JSON array of strings; "[]" when there are
 * none or the dictionary is missing. Never NULL. Runs on the calling thread. */
char* keldo_spelling_suggestions(const char* word);

/* Works out keldo_spelling_suggestions(word) on the bridge's own thread (beside the checking thread, so never behind
 * a check) and returns at once. Later `completion` is called exactly once with `context` unchanged and that answer,
 * which the completion owns, where and as keldo_spelling_check calls its completion. `context` must stay valid until
 * the completion has run. */
void keldo_spelling_suggest(const char* word, void* context, void (*completion)(void* context, char* answer));

/* Makes the checker accept `word` from now on and adds it to the learned-word list. Runs on the calling thread. */
void keldo_spelling_learn(const char* word);

/* The application's main queue, installed once at start-up: `post(queue, task, argument)` must arrange for
 * `task(argument)` to run exactly once on the UI thread, and return without waiting for it. The bridge calls `post`
 * from its checking thread, while holding a lock of its own, so `post` must not call into the bridge. Passing a
 * NULL `post` removes the queue (for example when the UI loop ends); once this call returns, the old `post` is not
 * called again and completions run on the checking thread. */
typedef void (*keldo_main_task)(void* argument);
typedef void (*keldo_main_queue_post)(void* queue, keldo_main_task task, void* argument);
void keldo_spelling_set_main_queue(keldo_main_queue_post post, void* queue);

/* Chooses the dictionary: `path` is the path of its two files without their extensions (".aff" and ".dic" are
 * added); NULL chooses the writer's dictionaries again. The checker is loaded anew on next use, with the
 * environment and the learned-word list of that moment. Meant for tests and tools. */
void keldo_spelling_use_dictionary(const char* path);

#ifdef __cplusplus
}
#endif

#endif
