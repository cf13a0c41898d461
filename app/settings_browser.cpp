#ifdef __EMSCRIPTEN__
// The page's settings: a key of its local storage (nothing is kept where storage is off).
#include <emscripten.h>

#include <cstddef>

#include "settings.h"

namespace pradera {
namespace {

// Its length in bytes, or -1 when there is none; then the copy into a buffer of that size + 1.
EM_JS(int, StoredSettingsLength, (), {
  try {
    const text = window.localStorage.getItem("pradera.settings");
    return text === null ? -1 : lengthBytesUTF8(text);
  } catch (e) {
    return -1;
  }
});

EM_JS(void, CopyStoredSettings, (char* out, int size), {
  try {
    stringToUTF8(window.localStorage.getItem("pradera.settings") || "", out, size);
  } catch (e) {
  }
});

EM_JS(int, StoreSettings, (const char* text), {
  try {
    window.localStorage.setItem("pradera.settings", UTF8ToString(text));
    return 1;
  } catch (e) {
    return 0;
  }
});

}  // namespace

SettingsStore SettingsStore::ForThisPlatform() { return SettingsStore("the page's local storage"); }

std::optional<std::string> SettingsStore::Read() const {
  const int length = StoredSettingsLength();
  if (length < 0) return std::nullopt;
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  CopyStoredSettings(text.data(), length + 1);
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// One call to the storage replaces the whole value.
bool SettingsStore::Write(const std::string& text) const { return StoreSettings(text.c_str()) != 0; }

}  // namespace pradera
#endif
