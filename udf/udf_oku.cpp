#include "udf/udf_oku.hpp"

#include "core/hatalar.hpp"

namespace donusum {

UdfList udf_oku(const std::filesystem::path&) {
  throw UdfHatasi("UDF okuma henüz kullanılamıyor");
}

}  // namespace donusum
