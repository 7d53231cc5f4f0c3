#pragma once
#include <filesystem>
#include <functional>
#include <string_view>

namespace donusum {

// Writes a target so that it is never left half-written: `yazici` writes the whole file to a
// temporary path in the target's folder, which then replaces the target in one rename. When
// `yazici` throws, the temporary file is removed, an existing target stays untouched and the
// error goes on to the caller.
void guvenli_yaz(const std::filesystem::path& hedef,
                 const std::function<void(const std::filesystem::path& gecici)>& yazici);

// The bytes as the whole content of `hedef`, through guvenli_yaz.
void guvenli_yaz(const std::filesystem::path& hedef, std::string_view baytlar);

}  // namespace donusum
