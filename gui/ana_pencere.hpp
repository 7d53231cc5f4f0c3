#pragma once
#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/mod.hpp"
#include "core/toplu_donustur.hpp"
#include "gui/islem.hpp"
#include "gui/yuvarlak_buton.hpp"

namespace donusum {

// One mode tile: the frame and its two labels.
struct ModKarosu {
  QFrame* karo = nullptr;
  QLabel* baslik = nullptr;
  QLabel* aciklama = nullptr;
};

// The program's window: mode tiles, the file list, the output options and the run card.
// Everything here runs on the window thread; a run's worker reaches the window only through
// calls posted to it.
class AnaPencere : public QWidget {
 public:
  // `modlar` gives the modes and converters, in the order of their tiles; the program passes
  // its mode table.
  explicit AnaPencere(std::vector<Mod> modlar);
  ~AnaPencere() override;

  // Selects a mode of the table: the hint, the tiles' colours and the file picker follow it.
  void modu_sec(const std::string& kod);
  // Writes the number of entries into the count label.
  void adet_guncelle();
  // Adds one path, lexically normalised, unless it is empty or already listed.
  void ekle(const QString& yol);
  // Add what the folder picker, or the picker of the mode's files, gives.
  void klasor_ekle();
  void dosya_ekle();
  // Removes the selected entries.
  void secileni_sil();
  // The list's entries, in order.
  std::vector<std::filesystem::path> ogeler() const;

  // Starts a run on a worker thread with copies of the list, mode and options; refused while
  // one runs, and with an empty list it shows a message instead.
  void calistir();
  // Asks the active run to stop before its next file.
  void iptal_et();
  // Appends one line (or several, split at line breaks) in the colour of its class.
  void log(const std::string& s);
  // Shows that i of n files have been handled.
  void ilerleme(int i, int n);
  // Ends a run with its counts or, when `sonuc` is absent, the description of its error.
  void islem_bitti(const std::optional<Sonuc>& sonuc, const std::string& hata);
  // Whether a run is active.
  bool calisiyor() const { return durum->calisiyor; }

  std::string mod;
  QCheckBox* alt_dahil = nullptr;
  QCheckBox* uzerine = nullptr;
  QCheckBox* yanina = nullptr;
  QListWidget* liste = nullptr;
  QLabel* adet_etiketi = nullptr;
  QLabel* kaynak_ipucu = nullptr;
  QLabel* durum_etiketi = nullptr;
  QProgressBar* cubuk = nullptr;
  QPlainTextEdit* kayit = nullptr;
  YuvarlakButon* calistir_btn = nullptr;
  YuvarlakButon* durdur_btn = nullptr;
  std::map<std::string, ModKarosu> mod_butonlari;
  std::shared_ptr<IslemDurumu> durum = std::make_shared<IslemDurumu>();

  // What the window asks of the system: pickers, links, the bell and the batch driver.
  // They default to the real ones; tests put their own in their place.
  std::function<QString(const QString& baslik)> klasor_secici;
  std::function<QStringList(const QString& baslik, const QString& suzgecler)> dosya_secici;
  std::function<void(const QString& adres)> adres_ac;
  std::function<void()> zil;
  Surucu surucu;

 private:
  // The parts of the window, from top to bottom.
  QWidget* ust_bandi();
  QWidget* mod_karti(QWidget* govde);
  QWidget* calisma_alani(QWidget* govde);
  QWidget* islem_karti(QWidget* govde);
  QWidget* destek_seridi();
  void durum_yaz(const QString& metin, const char* renk);
  const Mod& secili_mod() const;

  std::vector<Mod> modlar_;
  QPixmap logo_;
  std::shared_ptr<Posta> posta_;
  bool kayit_bos_ = true;  // the log's first line goes into the empty first block
};

// internal, used by tests

// The window's first size on a screen of the given size.
QSize _baslangic_boyutu(QSize ekran);

// The logo reduced by the whole factor max(1, width div 58), keeping every k-th pixel.
QImage _logo_kucult(const QImage& logo);

// Where the resource file `ad` lies: beside the program.
std::filesystem::path _kaynak_yolu(const std::string& ad);

// Path text and path, for handing paths between Qt and the standard library.
QString qt_yolu(const std::filesystem::path& yol);
std::filesystem::path std_yolu(const QString& yol);

}  // namespace donusum
