#include "gui/islem.hpp"

#include <QMessageBox>
#include <QScrollBar>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <algorithm>
#include <filesystem>
#include <new>
#include <system_error>
#include <thread>

#include "core/hata_nedeni.hpp"
#include "core/hatalar.hpp"
#include "core/yollar.hpp"
#include "gui/ana_pencere.hpp"
#include "gui/tema.hpp"

namespace donusum {
namespace fs = std::filesystem;

namespace {

// The kind of an error, as the last line of its description names it.
std::string hata_turu(const std::exception& e) {
  if (dynamic_cast<const fs::filesystem_error*>(&e)) return "filesystem_error";
  if (dynamic_cast<const std::system_error*>(&e)) return "system_error";
  if (dynamic_cast<const std::bad_alloc*>(&e)) return "bad_alloc";
  if (dynamic_cast<const DonusumHatasi*>(&e)) return "DonusumHatasi";
  if (dynamic_cast<const std::logic_error*>(&e)) return "logic_error";
  if (dynamic_cast<const std::runtime_error*>(&e)) return "runtime_error";
  return "exception";
}

std::string hata_tanimi(std::exception_ptr hata, const IsGirdisi& girdi) {
  const std::string yer = "dönüşüm yarıda kaldı (toplu_donustur, mod " + girdi.mod.anahtar + ", " +
                          std::to_string(girdi.ogeler.size()) + " öğe)\n";
  try {
    std::rethrow_exception(hata);
  } catch (const std::exception& e) {
    return yer + hata_turu(e) + ": " + utf8_onar(e.what());
  } catch (...) {
    return yer + "bilinmeyen hata";
  }
}

const char* sinif_rengi(std::string_view sinif) {
  if (sinif == "hata") return HATA;
  if (sinif == "ok") return BASARI;
  if (sinif == "bilgi") return GECE;
  return YAZI;
}

}  // namespace

void Posta::gonder(std::function<void()> cagri) {
  // Held while posting, so that the receiver cannot go in the middle of it.
  const std::lock_guard kilit(kilit_);
  if (alici_) QMetaObject::invokeMethod(alici_, std::move(cagri), Qt::QueuedConnection);
}

void Posta::kapat() {
  const std::lock_guard kilit(kilit_);
  alici_ = nullptr;
}

std::string_view ic::log_sinifi(std::string_view satir) {
  if (satir.find("⚠") != std::string_view::npos || satir.find("⛔") != std::string_view::npos)
    return "hata";
  if (satir.find("✔") != std::string_view::npos) return "ok";
  if (satir.starts_with("Bitti") || satir.starts_with("Çıktılar")) return "bilgi";
  return "";
}

void is_(const IsGirdisi& girdi, const std::atomic<bool>& iptal, const LogFn& log,
         const IlerlemeFn& ilerleme, const BittiFn& bitti) {
  std::optional<Sonuc> sonuc;
  std::string hata;
  try {
    sonuc = girdi.surucu(girdi.mod, girdi.ogeler, girdi.alt_dahil, girdi.uzerine, girdi.yanina, log,
                         ilerleme, [&iptal] { return iptal.load(); });
  } catch (...) {
    hata = hata_tanimi(std::current_exception(), girdi);
  }
  bitti(sonuc, hata);
}

void AnaPencere::calistir() {
  std::vector<fs::path> liste_ogeleri = ogeler();
  if (liste_ogeleri.empty()) {
    durum_yaz("Önce dosya veya klasör ekleyin", HATA);
    // Nothing follows its closing, so the box need not block.
    auto* kutu = new QMessageBox(QMessageBox::Information, "Dosya seçilmedi",
                                 "Dönüştürmeye başlamak için bir dosya veya klasör ekleyin.",
                                 QMessageBox::Ok, this);
    kutu->setAttribute(Qt::WA_DeleteOnClose);
    kutu->open();
    return;
  }
  if (durum->calisiyor) return;
  IsGirdisi girdi{calisan_mod(),        std::move(liste_ogeleri), alt_dahil->isChecked(),
                  uzerine->isChecked(), yanina->isChecked(),      surucu};
  {
    const std::lock_guard kilit(durum->kilit);
    durum->ilk_cikti.clear();
  }
  // The converter notes where the first target it wrote lies, for the output folder's
  // button; it runs on the workers.
  girdi.mod.fn = [fn = std::move(girdi.mod.fn), durum = durum](
                     const fs::path& kaynak, const fs::path& hedef, const LogFn& notlar) {
    fn(kaynak, hedef, notlar);
    const std::lock_guard kilit(durum->kilit);
    if (durum->ilk_cikti.empty()) durum->ilk_cikti = hedef.parent_path();
  };
  cikti_btn->hide();
  durum->calisiyor = true;
  durum->iptal = false;
  ilk_hata_ = -1;
  cubuk->setValue(0);
  durum_yaz("Dosyalar hazırlanıyor…", YAZI);
  calistir_btn->set_disabled(true);
  durdur_btn->set_disabled(false);

  // The worker reaches the window only through posted calls, which run while it lives; it
  // shares the run state, so the flag it reads outlives the window.
  AnaPencere* pencere = this;
  try {
    std::thread([girdi = std::move(girdi), durum = durum, posta = posta_, pencere] {
      is_(
          girdi, durum->iptal,
          [&](const std::string& s) { posta->gonder([pencere, s] { pencere->log(s); }); },
          [&](int i, int n) { posta->gonder([pencere, i, n] { pencere->ilerleme(i, n); }); },
          [&](const std::optional<Sonuc>& sonuc, const std::string& hata) {
            posta->gonder([pencere, sonuc, hata] { pencere->islem_bitti(sonuc, hata); });
          });
    }).detach();
  } catch (const std::system_error& e) {
    islem_bitti(std::nullopt, "dönüşüm başlatılamadı\nsystem_error: " + sistem_nedeni(e.code()));
  }
}

void AnaPencere::iptal_et() {
  if (!durum->calisiyor) return;
  durum->iptal = true;
  durum_yaz("İşlem durduruluyor…", HATA);
}

void AnaPencere::log(const std::string& s) {
  const std::string_view sinif = ic::log_sinifi(s);
  QTextCharFormat bicim;
  bicim.setForeground(QColor(sinif_rengi(sinif)));
  QTextBlockFormat blok;
  blok.setProperty(QTextFormat::UserProperty, QString::fromUtf8(sinif.data(), sinif.size()));
  blok.setLineHeight(kayit_satir_boyu_, QTextBlockFormat::FixedHeight);
  // The run's summary line knows where the run's first failed file stands.
  if (sinif == "bilgi" && s.starts_with("Bitti") && ilk_hata_ >= 0)
    blok.setProperty(KAYIT_ILK_HATA, ilk_hata_);
  if (ilk_hata_ < 0 && s.find("⚠") != std::string::npos)
    ilk_hata_ = kayit_bos_ ? 0 : kayit->document()->blockCount();
  QTextCursor imlec(kayit->document());
  imlec.movePosition(QTextCursor::End);
  // A line of several lines, such as an error description, becomes one block per line,
  // each in the class of the whole.
  const QStringList satirlar = QString::fromStdString(s).split('\n');
  for (const QString& satir : satirlar) {
    if (kayit_bos_) {
      imlec.setBlockFormat(blok);
      kayit_bos_ = false;
    } else {
      imlec.insertBlock(blok, bicim);
    }
    imlec.insertText(satir, bicim);
  }
  kayit->setTextCursor(imlec);
  kayit_sonda_ = true;
  kayit->verticalScrollBar()->setValue(kayit->verticalScrollBar()->maximum());
}

void AnaPencere::ilerleme(int i, int n) {
  cubuk->setMaximum(std::max(n, 1));
  cubuk->setValue(i);
  durum_yaz(QString("Dönüştürülüyor · %1/%2").arg(i).arg(n), YAZI);
}

void AnaPencere::islem_bitti(const std::optional<Sonuc>& sonuc, const std::string& hata) {
  durum->calisiyor = false;
  calistir_btn->set_disabled(false);
  durdur_btn->set_disabled(true);
  if (!sonuc) {
    log("⚠ " + (hata.empty() ? std::string("bilinmeyen hata") : hata));
    durum_yaz("İşlem tamamlanamadı", HATA);
    return;
  }
  if (durum->iptal) {
    durum_yaz("İşlem durduruldu", HATA);
  } else if (sonuc->hatali > 0) {
    durum_yaz(
        QString("%1 dosya dönüştürüldü · %2 hata").arg(sonuc->donusturulen).arg(sonuc->hatali),
        HATA);
    // The summary below pushes the failed files out of the log's two rows: a click on the
    // status brings the first of them back.
    if (ilk_hata_ >= 0) {
      durum_hatalari_gosterir_ = true;
      durum_etiketi->setCursor(Qt::PointingHandCursor);
      durum_etiketi->setToolTip("İlk hatalı dosyayı göster");
    }
  } else {
    durum_yaz(QString("Tamamlandı · %1 dosya dönüştürüldü").arg(sonuc->donusturulen), BASARI);
    if (sonuc->donusturulen > 0 && zil) zil();
  }
  const std::lock_guard kilit(durum->kilit);
  cikti_btn->setVisible(sonuc->donusturulen > 0 && !durum->ilk_cikti.empty());
}

void AnaPencere::cikti_klasorunu_ac() {
  fs::path klasor;
  {
    const std::lock_guard kilit(durum->kilit);
    klasor = durum->ilk_cikti;
  }
  if (!klasor.empty()) klasor_ac(qt_yolu(klasor));
}

}  // namespace donusum
