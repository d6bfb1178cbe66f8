#pragma once

// Languages for the code editor: the registry of language configurations shared by every editor of an app, the
// providers an owner plugs in for unregistered languages and for the syntactic context at an offset.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "base/input/editor/language_config.h"
#include "base/shared_string.h"
#include "lib/rope/rope.h"

namespace ui {
class App;
}

namespace base::input::language {

using language_config::LanguageConfig;

// Tells the syntactic context at an offset: 0 is plain text or no information; the pair rules give 1 a meaning of
// its own; other values are the provider's.
class SyntaxContextProvider {
 public:
  virtual ~SyntaxContextProvider() = default;
  virtual std::uint8_t context_at(const rope::Rope& text, std::size_t offset) const = 0;
};

// Supplies the languages nobody registered.
class LanguageProvider {
 public:
  virtual ~LanguageProvider() = default;
  // The canonical form of a language name: by default the name in Unicode lowercase.
  virtual SharedString language_name(std::string_view name) const;
  virtual std::shared_ptr<const LanguageConfig> config(std::string_view name) const = 0;
  virtual std::shared_ptr<const SyntaxContextProvider> syntax_context_provider(std::string_view name) const;
};

// Answers every language with one default configuration.
class DefaultLanguages : public LanguageProvider {
 public:
  DefaultLanguages() : config_(std::make_shared<const LanguageConfig>(LanguageConfig::defaults())) {}
  std::shared_ptr<const LanguageConfig> config(std::string_view) const override { return config_; }

 private:
  std::shared_ptr<const LanguageConfig> config_;
};

// The registry's content: registered configurations (a later entry for a name wins) and the provider of the rest.
struct LanguageSettings {
  std::vector<std::pair<SharedString, std::shared_ptr<const LanguageConfig>>> languages;
  std::shared_ptr<const LanguageProvider> provider;

  static LanguageSettings defaults();

  // The configuration of a language: the last registered entry whose canonical name matches, else the
  // provider's configuration for the canonical name.
  std::shared_ptr<const LanguageConfig> resolve(std::string_view name) const;
};

// A shared handle to one registry; copies share it. Single-threaded, like everything on the UI thread.
class Languages {
 public:
  Languages() : settings_(std::make_shared<LanguageSettings>(LanguageSettings::defaults())) {}

  // The application's registry, created with the default settings on first use; every editor shares it.
  static Languages global(ui::App& app);

  LanguageSettings& settings() const { return *settings_; }
  bool shares_with(const Languages& other) const { return settings_ == other.settings_; }

 private:
  std::shared_ptr<LanguageSettings> settings_;
};

// The provider a layout last asked and the syntax-context provider it answered, so that it is asked only again
// when the registry's provider changes.
struct SyntaxContextCache {
  std::shared_ptr<const LanguageProvider> provider;
  std::shared_ptr<const SyntaxContextProvider> context_provider;
};

// The language of one code-editor layout.
struct EditorLanguage {
  SharedString name;
  Languages languages;
  std::shared_ptr<SyntaxContextCache> syntax_cache = std::make_shared<SyntaxContextCache>();
};

}  // namespace base::input::language
