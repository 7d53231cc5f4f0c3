/*
 * Checks that a write either replaces the target with the full new content or leaves the old
 * content and no temporary file behind, and that a failure names the target and a Turkish reason.
 * Failures are brought about in several ways: a writer callback that throws, a hook that refuses
 * one chosen step, real folders and files in the way, and a device that is always full. The hook
 * takes its step and code from two globals, so a test sets both before it writes, and the fixture
 * removes the hook afterwards.
 */
#include "core/guvenli_yaz.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <system_error>

#ifdef __linux__
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "core/hatalar.hpp"
#include "tests/ortak/gecici_klasor.hpp"

namespace donusum {
namespace {
namespace fs = std::filesystem;

// Counts the direct entries of the folder, temporary files and subfolders included, so 1 after a
// write means that the target stands alone.
std::size_t dosya_sayisi(const fs::path& klasor) {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator(klasor), fs::directory_iterator()));
}

TEST(GuvenliYaz, TamamlananDosyaYerineGecer) {
  test::GeciciKlasor t;
  const auto hedef = t / "dava.pdf";
  guvenli_yaz(hedef, "birinci");
  guvenli_yaz(hedef, std::string_view("ikinci"));
  EXPECT_EQ(test::dosyayi_oku(hedef), "ikinci");
  EXPECT_EQ(dosya_sayisi(t.yol()), 1u);
}

// Runs the failing writer twice: with no target yet, where the folder must end up empty, and over
// an existing file, whose content must stay.
TEST(GuvenliYaz, YarimKalanYazimIzBirakmaz) {
  test::GeciciKlasor t;
  const auto hedef = t / "dava.pdf";
  // The callback receives the path of the temporary file and really creates it, so there is
  // something to clean up. The unnamed stream closes at the end of its statement, before the
  // throw.
  const auto yarim = [](const fs::path& gecici) {
    std::ofstream(gecici) << "yarım";
    throw DonusumHatasi("yazılamadı");
  };
  EXPECT_THROW(guvenli_yaz(hedef, yarim), DonusumHatasi);
  EXPECT_EQ(dosya_sayisi(t.yol()), 0u);

  guvenli_yaz(hedef, "eski");
  EXPECT_THROW(guvenli_yaz(hedef, yarim), DonusumHatasi);
  EXPECT_EQ(test::dosyayi_oku(hedef), "eski");
  EXPECT_EQ(dosya_sayisi(t.yol()), 1u);
}

TEST(GuvenliYaz, HedefYazilamazsaHata) {
  test::GeciciKlasor t;
  fs::create_directories(t / "dava.pdf/dolu");  // a folder with content stands in the way
  EXPECT_THROW(guvenli_yaz(t / "dava.pdf", "x"), DonusumHatasi);
  // The parent folder was never created: the writer must report this, not create the folder.
  EXPECT_THROW(guvenli_yaz(t / "yok/dava.pdf", "x"), DonusumHatasi);
}

// The temporary files of the safe writer that are still in the folder.
std::vector<std::string> gecici_dosyalar(const fs::path& klasor) {
  // The search goes into subfolders because some tests aim at targets below the root of the test
  // folder, and a leftover would lie there.
  std::vector<std::string> adlar;
  for (const auto& g : fs::recursive_directory_iterator(klasor))
    if (const std::string ad = g.path().filename().string(); ad.starts_with("~$"))
      adlar.push_back(ad);
  return adlar;
}

// The platform's refusal that the hook gives at one step.
YazmaAdimi ariza_adimi;
// The hook is a plain function and can capture nothing, so what it should refuse is kept in these
// globals and read at each call.
std::errc ariza_kodu;
std::error_code ariza(YazmaAdimi adim, const fs::path&) {
  // The empty code lets the other steps go on; a refused move, for example, is reached only after
  // opening and writing went through.
  return adim == ariza_adimi ? std::make_error_code(ariza_kodu) : std::error_code();
}

class GuvenliYazAriza : public ::testing::Test {
 protected:
  // The hook outlives a single test, so it is taken down here even when an assertion ended the
  // test early; otherwise later writes would be refused too.
  ~GuvenliYazAriza() override { ic::yazma_kancasi_kur(nullptr); }
  test::GeciciKlasor t;
};

TEST_F(GuvenliYazAriza, PlatformunReddiTurkceAdlanir) {
  // The step matters as well as the code: permission_denied means a missing right when opening,
  // but a file in use when moving. A code without words of its own, such as 4242, is reported by
  // number.
  const struct {
    YazmaAdimi adim;
    std::errc kod;
    const char* satir;
  } durumlar[] = {
      {YazmaAdimi::yazma, std::errc::no_space_on_device,
       "hedef dosya yazılamadı: dava.pdf: diskte yer kalmadı"},
      {YazmaAdimi::acma, std::errc::permission_denied,
       "hedef dosya yazılamadı: dava.pdf: yazma izni yok"},
      {YazmaAdimi::acma, std::errc::filename_too_long,
       "hedef dosya yazılamadı: dava.pdf: yol çok uzun"},
      // Windows refuses to replace a PDF that a viewer holds open.
      {YazmaAdimi::tasima, std::errc::permission_denied,
       "hedef dosya yazılamadı: dava.pdf: dosya başka bir program tarafından kullanılıyor"},
      {YazmaAdimi::tasima, std::errc::device_or_resource_busy,
       "hedef dosya yazılamadı: dava.pdf: dosya başka bir program tarafından kullanılıyor"},
      {YazmaAdimi::yazma, static_cast<std::errc>(4242),
       "hedef dosya yazılamadı: dava.pdf: sistem hatası (kod 4242)"},
  };
  const auto hedef = t / "dava.pdf";
  // Written before the hook is set, so each refused write has old content that it must preserve.
  guvenli_yaz(hedef, "eski");
  ic::yazma_kancasi_kur(ariza);
  for (const auto& d : durumlar) {
    SCOPED_TRACE(d.satir);
    ariza_adimi = d.adim;
    ariza_kodu = d.kod;
    EXPECT_THAT([&] { guvenli_yaz(hedef, std::string(100000, 'x')); },
                ::testing::ThrowsMessage<DonusumHatasi>(::testing::StrEq(d.satir)));
    EXPECT_THAT(gecici_dosyalar(t.yol()), ::testing::IsEmpty());
    EXPECT_EQ(test::dosyayi_oku(hedef), "eski");
  }
}

// No hook is set here: the reasons come from the state of the real file system.
TEST_F(GuvenliYazAriza, HedefKlasoruKaybolur) {
  // The inner folder makes dolu.pdf a folder with content, which a file cannot replace.
  fs::create_directories(t / "klasör/dolu.pdf/içi");
  t.yaz("dosya", "klasör değil");
  const std::pair<fs::path, std::string> durumlar[] = {
      {t / "silindi/dava.pdf",
       "hedef dosya yazılamadı: dava.pdf: hedef klasör bulunamadı (silinmiş ya da taşınmış "
       "olabilir)"},
      {t / "dosya/dava.pdf",
       "hedef dosya yazılamadı: dava.pdf: hedef klasörün yerinde bir dosya var"},
      {t / "klasör/dolu.pdf",
       "hedef dosya yazılamadı: dolu.pdf: hedefin yerinde aynı adda bir klasör var"},
  };
  for (const auto& [hedef, satir] : durumlar) {
    SCOPED_TRACE(satir);
    EXPECT_THAT([&] { guvenli_yaz(hedef, "x"); },
                ::testing::ThrowsMessage<DonusumHatasi>(::testing::StrEq(satir)));
  }
  EXPECT_THAT(gecici_dosyalar(t.yol()), ::testing::IsEmpty());
}

// The message of the safe write into `hedef`, or "" when it succeeds. As root, whom no folder
// refuses, the write runs in a child process that has given up root.
std::string yazma_mesaji(const fs::path& hedef) {
  const auto dene = [&]() -> std::string {
    try {
      guvenli_yaz(hedef, "x");
      return "";
    } catch (const DonusumHatasi& e) {
      return e.what();
    }
  };
#ifdef __linux__
  // Permission bits do not hold root back, so the write would succeed and the test would prove
  // nothing. A child gives up root, tries the write and sends the message back through a pipe.
  if (geteuid() == 0) {
    int boru[2];
    if (pipe(boru) != 0) return "boru açılamadı";
    const pid_t cocuk = fork();
    if (cocuk == 0) {
      close(boru[0]);
      // The group has to change first: once the user id is no longer root, setgid would be
      // refused.
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
      const std::string m = dene();
      // _exit ends the child without running exit handlers or flushing stdio buffers copied from
      // the parent, and keeps it from going on with the tests. Status 0 means the whole message
      // was written.
      _exit(write(boru[1], m.data(), m.size()) == static_cast<ssize_t>(m.size()) ? 0 : 4);
    }
    // As long as the parent held its own copy of the write end, the read loop would never see the
    // end of the pipe.
    close(boru[1]);
    std::string m;
    char tampon[512];
    for (ssize_t n; (n = read(boru[0], tampon, sizeof tampon)) > 0;) m.append(tampon, n);
    close(boru[0]);
    int durum = 0;
    waitpid(cocuk, &durum, 0);
    // An empty message stands for a successful write, so the exit status is needed to tell it from
    // a child that failed before it could report.
    return WIFEXITED(durum) && WEXITSTATUS(durum) == 0 ? m : "alt süreç başarısız";
  }
#endif
  return dene();
}

TEST_F(GuvenliYazAriza, SaltOkunurKlasor) {
  fs::create_directory(t / "kilitli");
  fs::permissions(t / "kilitli", fs::perms::owner_read | fs::perms::owner_exec |
                                     fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
  const std::string mesaj = yazma_mesaji(t / "kilitli/dava.pdf");
  // Write access comes back before the checks, so that a file that did get written can be deleted
  // along with the test folder.
  fs::permissions(t / "kilitli", fs::perms::owner_all);
  if (mesaj.empty()) GTEST_SKIP() << "klasör yine de yazılabiliyor";
  EXPECT_EQ(mesaj, "hedef dosya yazılamadı: dava.pdf: yazma izni yok");
  EXPECT_THAT(gecici_dosyalar(t.yol()), ::testing::IsEmpty());
}

// The reason comes from the real stream, not from the hook alone.
TEST(DosyayaYaz, DoluDiskHemenAdlanir) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "/dev/full yok";
  int parca = 0;
  try {
    dosyaya_yaz("/dev/full", [&](const ParcaYazFn& yaz) {
      // parca grows only after a piece was accepted. A stream that buffered 65536 bytes and
      // reported the full disk later would leave it above 0.
      for (; parca < 100; ++parca) yaz(std::string(1 << 16, 'x'));
    });
    ADD_FAILURE() << "hata bekleniyordu";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code(), std::errc::no_space_on_device);
  }
  EXPECT_EQ(parca, 0);  // the first piece that does not fit stops the writer
}

}  // namespace
}  // namespace donusum
