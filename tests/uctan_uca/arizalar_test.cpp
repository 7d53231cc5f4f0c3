// Faults a user meets during a run, through the real converters: each file that meets one
// fails with its own Turkish line, leaves no temporary file, and the run goes on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include <functional>
#include <system_error>

#include "core/guvenli_yaz.hpp"
#include "core/toplu_donustur.hpp"
#include "core/yollar.hpp"
#include "core/zip_arsivi.hpp"
#include "pdf_in/png_kodla.hpp"
#include "pdf_out/pdf_yaz.hpp"
#include "tests/udf/udf_ortak.hpp"
#include "udf/udf_yaz.hpp"
#include "word/yazma/docx_yaz.hpp"

namespace donusum {
namespace {
namespace fs = std::filesystem;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

const Mod UDF2DOCX{"udf2docx", "UDF → Word", ".udf", ".docx", udf2docx_cevir};
const Mod UDF2PDF{"udf2pdf", "UDF → PDF", ".udf", ".pdf", udf2pdf_cevir};

std::vector<std::string> gecici_dosyalar(const fs::path& klasor) {
  std::vector<std::string> adlar;
  for (const auto& g : fs::recursive_directory_iterator(klasor))
    if (const std::string ad = yol_metni(g.path().filename()); ad.starts_with("~$"))
      adlar.push_back(ad);
  return adlar;
}

std::string ad(const fs::path& yol) { return yol_metni(yol.filename()); }
std::string hedef_adi(const fs::path& kaynak) { return yol_metni(kaynak.stem()) + ".docx"; }

// Three sources in the order the run takes them; the middle one meets the fault.
class Arizalar : public ::testing::Test {
 protected:
  Arizalar() {
    for (const char* a : {"a.udf", "b.udf", "c.udf"})
      test::udf_dosyasi(
          t,
          test::icerik_xml("Dava dilekçesi",
                           R"(<paragraph><content startOffset="0" length="14" /></paragraph>)"),
          a);
    for (const auto& [kaynak, kok] : ic::kaynaklari_topla({t.yol()}, ".udf"))
      sira.push_back(kaynak);
  }
  ~Arizalar() override { ic::yazma_kancasi_kur(nullptr); }

  // The run's lines; `ilk_bitince` acts once the first file is done. One worker, so that the
  // later files are not yet under way then.
  std::vector<std::string> calistir(const Mod& mod, std::function<void()> ilk_bitince = {},
                                    bool uzerine_yaz = false, int isci = 1) {
    std::vector<std::string> satirlar;
    const LogFn log = [&](const std::string& s) {
      satirlar.push_back(s);
      if (ilk_bitince && s == "  ✔ " + ad(sira[0])) std::exchange(ilk_bitince, {})();
    };
    toplu_donustur(mod, {t.yol()}, Secenekler{.uzerine_yaz = uzerine_yaz, .isci = isci}, log, {},
                   {});
    return satirlar;
  }

  // The lines of a Word run in which only the middle file fails with `neden`.
  std::vector<std::string> beklenen(const std::string& neden, int donusen = 2) const {
    return {"UDF → Word: 3 adet .udf bulundu.",
            "  ✔ " + ad(sira[0]),
            "  ⚠ " + ad(sira[1]) + ": " + neden,
            donusen == 2 ? "  ✔ " + ad(sira[2]) : "  ⚠ " + ad(sira[2]) + ": " + neden,
            "Bitti: " + std::to_string(donusen) + " dönüştürüldü, 0 atlandı (hedef zaten var), " +
                std::to_string(3 - donusen) + " hata.",
            "Çıktılar 'WORD DOSYALAR' klasörlerine kaydedildi."};
  }

  test::GeciciKlasor t;
  std::vector<fs::path> sira;
};

TEST_F(Arizalar, KaynakToplandiktanSonraSilinir) {
  const auto satirlar = calistir(UDF2DOCX, [&] { fs::remove(sira[1]); });
  EXPECT_THAT(
      satirlar,
      ElementsAreArray(beklenen("kaynak dosya bulunamadı (silinmiş ya da taşınmış olabilir)")));
  EXPECT_THAT(gecici_dosyalar(t.yol()), IsEmpty());
}

#ifndef _WIN32
// A source swapped after the listing for a FIFO (whose opening would wait for a writer for
// ever) or for a 20 GB file without bytes on disk (which would be read into memory whole):
// each fails at once with its line, and the run goes on.
TEST_F(Arizalar, KaynakYerineBoruYaDaDevDosyaKonur) {
  const struct {
    const char* ad;
    std::function<void(const fs::path&)> koy;
    const char* neden;
  } durumlar[] = {
      {"boru",
       [](const fs::path& yol) {
         fs::remove(yol);
         ASSERT_EQ(mkfifo(yol.c_str(), 0600), 0);
       },
       "kaynak bir dosya değil, bir boru (FIFO)"},
      {"dev", [](const fs::path& yol) { fs::resize_file(yol, std::uintmax_t{20} << 30); },
       "dosya çok büyük: 20 GB (en çok 2 GB okunur)"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    fs::remove_all(t / "WORD DOSYALAR");
    const auto satirlar = calistir(UDF2DOCX, [&] { d.koy(sira[1]); });
    EXPECT_THAT(satirlar, ElementsAreArray(beklenen(d.neden)));
    EXPECT_THAT(gecici_dosyalar(t.yol()), IsEmpty());
    rusage kullanim{};
    getrusage(RUSAGE_SELF, &kullanim);
    EXPECT_LT(kullanim.ru_maxrss, 1 << 20);  // KB: nothing near the 20 GB was read
    fs::remove(sira[1]);
    test::udf_dosyasi(
        t,
        test::icerik_xml("Dava dilekçesi",
                         R"(<paragraph><content startOffset="0" length="14" /></paragraph>)"),
        yol_metni(sira[1].filename()));
  }
}
#endif

TEST_F(Arizalar, HedefKlasorYerineDosyaKonur) {
  const fs::path cikti = t / "WORD DOSYALAR";
  const auto satirlar = calistir(UDF2DOCX, [&] {
    fs::remove_all(cikti);
    t.yaz("WORD DOSYALAR", "artık bir dosya");
  });
  EXPECT_THAT(satirlar, ElementsAreArray(beklenen(
                            "hedef klasör açılamadı: " + yol_metni(cikti) + ": klasör değil", 1)));
  EXPECT_THAT(gecici_dosyalar(t.yol()), IsEmpty());
}

// What the safe writer's hook does to the middle file's write.
struct Ariza {
  YazmaAdimi adim;
  std::errc kod;
  bool klasoru_sil;  // the target folder goes away just before the temporary file opens
};
Ariza ariza;
std::string arizali_hedef;

std::error_code kanca(YazmaAdimi adim, const fs::path& yol) {
  if (adim != ariza.adim || !yol_metni(yol.filename()).starts_with("~$" + arizali_hedef + "."))
    return {};
  if (ariza.klasoru_sil) {
    fs::remove_all(yol.parent_path());
    return {};
  }
  return std::make_error_code(ariza.kod);
}

TEST_F(Arizalar, YazarkenArizalar) {
  const struct {
    Ariza ariza;
    const char* neden;
    int isci = 1;
  } durumlar[] = {
      {{YazmaAdimi::yazma, std::errc::no_space_on_device, false}, "diskte yer kalmadı"},
      // The files beside it on other workers are not touched.
      {{YazmaAdimi::yazma, std::errc::no_space_on_device, false}, "diskte yer kalmadı", 3},
      {{YazmaAdimi::acma, {}, true}, "hedef klasör bulunamadı (silinmiş ya da taşınmış olabilir)"},
      // Windows refuses to replace a target that a viewer holds open.
      {{YazmaAdimi::tasima, std::errc::permission_denied, false},
       "dosya başka bir program tarafından kullanılıyor"},
  };
  arizali_hedef = hedef_adi(sira[1]);
  ic::yazma_kancasi_kur(kanca);
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.neden);
    fs::remove_all(t / "WORD DOSYALAR");
    ariza = d.ariza;
    // The target held open exists already: the run overwrites.
    if (d.ariza.adim == YazmaAdimi::tasima) t.yaz("WORD DOSYALAR/" + arizali_hedef, "eski");
    const auto satirlar = calistir(UDF2DOCX, {}, d.ariza.adim == YazmaAdimi::tasima, d.isci);
    EXPECT_THAT(satirlar, ElementsAreArray(beklenen("hedef dosya yazılamadı: " + arizali_hedef +
                                                    ": " + d.neden)));
    EXPECT_THAT(gecici_dosyalar(t.yol()), IsEmpty());
    const fs::path eski = t / "WORD DOSYALAR" / arizali_hedef;
    if (d.ariza.adim == YazmaAdimi::tasima)
      EXPECT_EQ(test::dosyayi_oku(eski), "eski");
    else
      EXPECT_FALSE(fs::exists(eski));
  }
}

// A small PNG whose compressed pixels are damaged, its chunk checksum left as it was.
std::string bozuk_png() {
  SayfaResmi r;
  r.genislik = r.yukseklik = 8;
  r.satir_adimi = 8 * 3;
  for (int i = 0; i < 8 * 8 * 3; ++i) r.pikseller.push_back(static_cast<std::uint8_t>(i * 7));
  std::string png = png_kodla(r);
  const std::size_t idat = png.find("IDAT");
  for (std::size_t i = idat + 6; i < idat + 14; ++i) png[i] = static_cast<char>(png[i] ^ 0x5A);
  return png;
}

TEST(BozukKaynaklar, HerBiriKendiSatiriyla) {
  test::GeciciKlasor t;
  const std::string iyi = zip_olustur({{"content.xml", test::icerik_xml("x", "")}});
  std::string deflate = iyi;
  // Past the local header and the entry's name lie the deflated bytes.
  for (std::size_t i = 30 + 11 + 2; i < 30 + 11 + 10; ++i)
    deflate[i] = static_cast<char>(deflate[i] ^ 0x5A);
  Document sayfa;
  sayfa.blocks.emplace_back(Image{bozuk_png(), true, 100.0, 100.0});
  const struct {
    const Mod* mod;
    std::string ad;
    std::string icerik;
    std::string neden;
  } durumlar[] = {
      {&UDF2DOCX, "duz.udf", "bu bir ZIP değil, düz bir metin",
       "UDF dosyası açılamadı: ZIP arşivi değil"},
      {&UDF2DOCX, "kesik.udf", iyi.substr(0, iyi.size() / 2),
       "UDF dosyası açılamadı: ZIP arşivi değil"},
      {&UDF2DOCX, "xml.udf", zip_olustur({{"content.xml", "<template>\n  <content>x</contnt>"}}),
       "content.xml bozuk: etiketler eşleşmiyor (satır 2, sütun 15)"},
      {&UDF2DOCX, "deflate.udf", deflate, "content.xml bozuk: sıkıştırılmış veri bozuk"},
      {&UDF2PDF, "png.udf", "",
       "1. sayfa resmi okunamadı: PNG çözülemedi: sıkıştırılmış resim verisi bozuk"},
  };
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.ad);
    const fs::path klasor = t / fs::path(d.ad).stem();
    fs::create_directories(klasor);
    if (d.icerik.empty())
      udf_yaz(sayfa, klasor / d.ad);
    else
      t.yaz(klasor.filename() / d.ad, d.icerik);
    std::vector<std::string> satirlar;
    toplu_donustur(*d.mod, {klasor}, Secenekler{},
                   [&](const std::string& s) { satirlar.push_back(s); });
    ASSERT_EQ(satirlar.size(), 3u);
    EXPECT_EQ(satirlar[1], "  ⚠ " + d.ad + ": " + d.neden);
    EXPECT_THAT(gecici_dosyalar(klasor), IsEmpty());
  }
}

}  // namespace
}  // namespace donusum
