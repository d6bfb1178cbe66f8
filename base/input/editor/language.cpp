/*
 * Finds a language's configuration by canonical name, first among the registered entries, then
 * from the provider, which also decides what the canonical form is.
 */
#include "base/input/editor/language.h"

#include "lib/unicode/case_map.h"
#include "ui/app.h"

namespace base::input::language {

SharedString LanguageProvider::language_name(std::string_view name) const { return unicode::lowercase(name); }

std::shared_ptr<const SyntaxContextProvider> LanguageProvider::syntax_context_provider(std::string_view) const {
  return nullptr;
}

Languages Languages::global(ui::App& app) { return app.default_global<Languages>(); }

LanguageSettings LanguageSettings::defaults() {
  return LanguageSettings{{}, std::make_shared<const DefaultLanguages>()};
}

std::shared_ptr<const LanguageConfig> LanguageSettings::resolve(std::string_view name) const {
  const SharedString key = provider->language_name(name);
  // Walked from the back so that the latest entry wins. Both sides go through the provider's
  // naming, so under the default lowercasing an entry "Rust" also answers "RUST".
  for (auto entry = languages.rbegin(); entry != languages.rend(); ++entry) {
    if (provider->language_name(entry->first) == key) return entry->second;
  }
  return provider->config(key);
}

}  // namespace base::input::language
