#include "udf/udf_yaz.hpp"

#include "core/hatalar.hpp"

namespace donusum {

void udf_yaz(const UdfList&, const std::filesystem::path&) {
  throw UdfHatasi("UDF yazma henüz kullanılamıyor");
}

}  // namespace donusum
