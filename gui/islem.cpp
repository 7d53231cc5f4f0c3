#include "gui/islem.hpp"

#include <QCloseEvent>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextBlock>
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
#include "core/utf8.hpp"
#include "core/yollar.hpp"
#include "gui/ana_pencere.hpp"
#include "gui/tema.hpp"

namespace donusum {
namespace fs = std::filesystem;

namespace {

// The kind of an error, as the last line of its description names it.
std::string hata_turu(const std::exception& e) {
  // Derived types are asked before their bases: filesystem_error is a system_error, which is a
  // runtime_error, so the reverse order would name a filesystem error "runtime_error".
  if (dynamic_cast<const fs::filesystem_error*>(&e)) return "filesystem_error";
  if (dynamic_cast<const std::system_error*>(&e)) return "system_error";
  if (dynamic_cast<const std::bad_alloc*>(&e)) return "bad_alloc";
  if (dynamic_cast<const DonusumHatasi*>(&e)) return "DonusumHatasi";
  if (dynamic_cast<const std::logic_error*>(&e)) return "logic_error";
  if (dynamic_cast<const std::runtime_error*>(&e)) return "runtime_error";
  return "exception";
}

std::string hata_tanimi(std::exception_ptr hata, const IsGirdisi& girdi) {
  // The number counts the chosen entries, not the files found in them: one folder gives 1.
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
  // Classes without a colour of their own, the empty one included, get the plain text colour.
  if (sinif == "hata") return HATA;
  if (sinif == "ok") return BASARI;
  if (sinif == "bilgi") return GECE;
  return YAZI;
}

}  // namespace

void Posta::gonder(std::function<void()> cagri) {
  // Held while posting, so that the receiver cannot go in the middle of it.
  const std::lock_guard kilit(kilit_);
  // Queued even when the caller is already on the receiver's thread, so the call does not run
  // while `kilit_` is held. Qt drops calls still pending when the receiver is destroyed.
  if (alici_) QMetaObject::invokeMethod(alici_, std::move(cagri), Qt::QueuedConnection);
}

void Posta::kapat() {
  // Waits for a `gonder` that is in the middle of posting. Calls already queued are not withdrawn
  // here.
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

namespace {

// The file below the chosen item whose name in the log is `ad`: its path below the item (a
// chosen file: its own name), or that path after the item's own name, as the log writes it
// where two items hold files of one name.
std::optional<fs::path> ogedeki_dosya(const fs::path& oge, const fs::path& ad) {
  std::error_code e;
  if (!fs::is_directory(oge, e))
    return ad == oge.filename() || ad == oge.parent_path().filename() / oge.filename()
               ? std::optional(oge)
               : std::nullopt;
  for (const fs::path& yol : {oge / ad, oge.parent_path() / ad}) {
    const fs::path goreli = yol.lexically_normal().lexically_relative(oge);
    if (!goreli.empty() && *goreli.begin() != ".." && fs::is_regular_file(yol, e)) return yol;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::pair<fs::path, fs::path>> ic::satirin_kaynagi(
    const std::vector<fs::path>& ogeler, std::string_view satir) {
  std::vector<std::string_view> adaylar;  // what may be the name in the line
  if (satir.starts_with("  ✔ ")) {
    adaylar.push_back(satir.substr(std::string_view("  ✔ ").size()));
  } else if (satir.starts_with("  ⚠ ")) {
    // The reason follows the name after ": ", which the name may hold too.
    const std::string_view geri = satir.substr(std::string_view("  ⚠ ").size());
    for (std::size_t i = geri.find(": "); i != std::string_view::npos; i = geri.find(": ", i + 1))
      adaylar.push_back(geri.substr(0, i));
  }
  for (const std::string_view ad : adaylar)
    for (const fs::path& oge : ogeler)
      if (const std::optional<fs::path> dosya = ogedeki_dosya(oge, utf8_yol(ad)))
        return std::pair(*dosya, oge);
  return std::nullopt;
}

void is_(const IsGirdisi& girdi, const std::atomic<bool>& iptal, const LogFn& log,
         const IlerlemeFn& ilerleme, const SayfaFn& sayfa, const BittiFn& bitti) {
  std::optional<Sonuc> sonuc;
  std::string hata;
  try {
    Secenekler se = girdi.secenekler;
    se.hemen = [&iptal] { return iptal.load(); };
    sonuc = girdi.surucu(girdi.mod, girdi.ogeler, se, log, ilerleme, sayfa);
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
  IsGirdisi girdi{calisan_mod(), std::move(liste_ogeleri), {}, surucu};
  Secenekler& se = girdi.secenekler;
  se.alt_dahil = alt_dahil->isChecked();
  se.uzerine_yaz = uzerine->isChecked();
  se.yanina = yanina->isChecked();
  if (se.uzerine_yaz) {
    std::size_t n = 0;
    try {
      n = var_olan_hedefler(girdi.mod, girdi.ogeler, se).size();
    } catch (const std::exception&) {
      // A folder that cannot be listed fails the run, which says why.
    }
    if (n > 0 && !soru(QString("%1 dosyanın üzerine yazılacak. Eski dosyalar çöp kutusuna "
                               "taşınsın mı?")
                           .arg(n),
                       "Evet, devam et", "Vazgeç"))
      return;
  }
  {
    const std::lock_guard kilit(durum->kilit);
    durum->ilk_cikti.clear();
  }
  auto calisma = std::make_shared<CalismaKaydi>();
  calisma->ogeler = girdi.ogeler;
  calismalar_.push_back(calisma);
  // The converter, on the workers, moves the target it replaces to the trash first (and back
  // when the file fails or is abandoned), and notes its target, for the log's lines, and where
  // the first target it wrote lies, for the output folder's button.
  girdi.mod.fn = [fn = std::move(girdi.mod.fn), durum = durum, calisma,
                  cope_at = se.uzerine_yaz ? cope_at : nullptr](
                     const fs::path& kaynak, const fs::path& hedef, const LogFn& notlar) {
    std::optional<CopKaydi> eski;
    std::error_code yok;
    if (cope_at && fs::exists(hedef, yok)) eski = cope_at(hedef);
    const std::string ad = yol_metni(hedef.filename());
    try {
      fn(kaynak, hedef, notlar);
    } catch (...) {
      if (eski && !copten_geri_al(*eski, hedef))
        notlar("  ♻ " + ad + ": eski dosya çöp kutusunda kaldı");
      throw;
    }
    if (eski) notlar("  ♻ " + ad + ": eski dosya çöp kutusuna taşındı");
    {
      const std::lock_guard kilit(calisma->kilit);
      calisma->hedefler[kaynak] = hedef;
    }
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
  const std::shared_ptr<Posta> posta = posta_;
  girdi.secenekler.suren = [posta, pencere](int sira, int n, const std::string& ad) {
    posta->gonder([pencere, sira, n, ad] { pencere->suren_dosya(sira, n, ad); });
  };
  try {
    std::thread([girdi = std::move(girdi), durum = durum, posta, pencere] {
      is_(
          girdi, durum->iptal,
          [&](const std::string& s) {
            // A stop's line comes at the end, from the window, with what was left.
            if (s == IPTAL_SATIRI) return;
            posta->gonder([pencere, s] { pencere->log(s); });
          },
          [&](int i, int n) { posta->gonder([pencere, i, n] { pencere->ilerleme(i, n); }); },
          [&](int s, int t) {
            posta->gonder([pencere, s, t] { pencere->sayfa_ilerlemesi(s, t); });
          },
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
  // Only raises the flag. The run still counts as running until `islem_bitti` arrives, so no
  // second one can start in between.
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
  if (durum->calisiyor) blok.setProperty(KAYIT_CALISMA, static_cast<int>(calismalar_.size()) - 1);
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
  cubuk->setMaximum(std::max(n, 1) * CUBUK_ADIMI);
  cubuk->setValue(i * CUBUK_ADIMI);
  if (durum->iptal) return;
  durum_yaz(QString("Dönüştürülüyor · %1/%2").arg(i).arg(n), YAZI);
}

void AnaPencere::suren_dosya(int sira, int n, const std::string& ad) {
  suren_ = QString("Dönüştürülüyor · %1/%2 · %3").arg(sira).arg(n).arg(QString::fromStdString(ad));
  suren_sira_ = sira;
  cubuk->setMaximum(std::max(n, 1) * CUBUK_ADIMI);
  if (!durum->iptal) durum_yaz(suren_, YAZI);
}

void AnaPencere::sayfa_ilerlemesi(int sayfa, int toplam) {
  // A file of one page says nothing of its pages.
  if (durum->iptal || suren_.isEmpty() || toplam == 1) return;
  durum_yaz(toplam > 1 ? QString("%1 · sayfa %2/%3").arg(suren_).arg(sayfa).arg(toplam)
                       : QString("%1 · sayfa %2").arg(suren_).arg(sayfa),
            YAZI);
  // The bar moves within the file's step as its pages are done, never back.
  if (toplam > 1)
    cubuk->setValue(std::max(cubuk->value(), (suren_sira_ - 1) * CUBUK_ADIMI +
                                                 CUBUK_ADIMI * std::min(sayfa, toplam) / toplam));
}

void AnaPencere::islem_bitti(const std::optional<Sonuc>& sonuc, const std::string& hata) {
  durum->calisiyor = false;
  suren_.clear();
  calistir_btn->set_disabled(false);
  durdur_btn->set_disabled(true);
  if (!sonuc) {
    log("⚠ " + (hata.empty() ? std::string("bilinmeyen hata") : hata));
    durum_yaz("İşlem tamamlanamadı", HATA);
    if (kapanacak_) close();
    return;
  }
  if (durum->iptal) {
    durum_yaz(sonuc->birakilan > 0
                  ? QString("İşlem durduruldu · %1 dosya dönüştürülmedi").arg(sonuc->birakilan)
                  : QString("İşlem durduruldu"),
              HATA);
    if (sonuc->birakilan > 0)
      log("⛔ İptal edildi: " + std::to_string(sonuc->birakilan) + " dosya dönüştürülmedi.");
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
  {
    const std::lock_guard kilit(durum->kilit);
    cikti_btn->setVisible(sonuc->donusturulen > 0 && !durum->ilk_cikti.empty());
  }
  if (kapanacak_) close();
}

void AnaPencere::closeEvent(QCloseEvent* olay) {
  if (!durum->calisiyor) return QWidget::closeEvent(olay);
  olay->ignore();
  if (kapanacak_ ||
      !soru("Dönüştürme sürüyor. Durdurup kapatılsın mı?", "Durdur ve kapat", "Vazgeç"))
    return;
  kapanacak_ = true;
  iptal_et();
}

void AnaPencere::kayit_satirini_ac(int blok) {
  const QTextBlock b = kayit->document()->findBlockByNumber(blok);
  bool var = false;
  const int sira = b.blockFormat().property(KAYIT_CALISMA).toInt(&var);
  if (!b.isValid() || !var || sira < 0 || sira >= static_cast<int>(calismalar_.size())) return;
  CalismaKaydi& calisma = *calismalar_[static_cast<std::size_t>(sira)];
  const std::string satir = b.text().toStdString();
  const auto kaynak = ic::satirin_kaynagi(calisma.ogeler, satir);
  if (!kaynak) return;
  if (satir.starts_with("  ✔ ")) {
    fs::path hedef;
    {
      const std::lock_guard kilit(calisma.kilit);
      if (const auto h = calisma.hedefler.find(kaynak->first); h != calisma.hedefler.end())
        hedef = h->second;
    }
    std::error_code yok;
    if (!hedef.empty() && fs::exists(hedef, yok)) dosya_ac(qt_yolu(hedef));
    return;
  }
  // A failed file: its chosen item, in the list as it is now.
  const QString oge = qt_yolu(kaynak->second);
  for (int i = 0; i < liste->count(); ++i)
    if (liste->item(i)->text() == oge) {
      liste->setCurrentItem(liste->item(i), QItemSelectionModel::ClearAndSelect);
      liste->scrollToItem(liste->item(i));
      return;
    }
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
