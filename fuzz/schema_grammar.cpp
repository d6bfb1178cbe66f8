// The JSON-schema grammar converter on any schema text: it never fails, and a grammar it gives has the start
// rule "root".

#include <cstddef>
#include <cstdint>

#include "fuzz/check.h"
#include "lib/json/schema_grammar.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto grammar = json_schema::to_grammar(fuzz::text_of(data, size));
  if (grammar) {
    KELDO_FUZZ_CHECK(grammar->starts_with("root ::= ") || grammar->find("\nroot ::= ") != std::string::npos);
  } else {
    KELDO_FUZZ_CHECK(!grammar.error().empty());
  }
  return 0;
}
