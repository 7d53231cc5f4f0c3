#pragma once
#include <QCheckBox>
#include <QFrame>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QProgressBar>
#include <QRect>
#include <QScrollArea>
#include <QSize>
#include <QSplitter>
#include <QString>
#include <QStringList>
#include <QTextEdit>
#include <QTextFormat>
#include <QWidget>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/mod.hpp"
#include "core/toplu_donustur.hpp"
#include "gui/cop_kutusu.hpp"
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
  // Writes the number of entries into the count label, and once they are counted off the
  // window thread, the number of the mode's files they hold: "3 öğe · 152 dosya".
  void adet_guncelle();
  // Adds one path, lexically normalised, unless it is empty or already listed.
  void ekle(const QString& yol);
  // Adds many at once, in time linear in their number.
  void ekle(const QStringList& yollar);
  // The paths the program was started with: the existing ones go into the list, the mode
  // follows the first (.udf and a folder UDF → PDF, .docx Word → UDF, .pdf PDF → UDF), and a
  // path that does not exist is named in the log.
  void acilis_ogeleri(const QStringList& yollar);
  // Add what the folder picker, or the picker of the mode's files, gives.
  void klasor_ekle();
  void dosya_ekle();
  // Removes the selected entries.
  void secileni_sil();
  // The list's entries, in order.
  std::vector<std::filesystem::path> ogeler() const;

  // Starts a run on a worker thread with copies of the list, mode and options; refused while
  // one runs, and with an empty list it shows a message instead. With "üzerine yaz" on and
  // targets that exist, it asks first whether they may go to the trash; every target a run
  // replaces goes there.
  void calistir();
  // Stops the active run: no file starts any more, and those under way are abandoned.
  void iptal_et();
  // Appends one line (or several, split at line breaks) in the colour of its class.
  void log(const std::string& s);
  // Shows that i of n files have been handled.
  void ilerleme(int i, int n);
  // Names the file under way in the status: its position among the n files and its name.
  void suren_dosya(int sira, int n, const std::string& ad);
  // Adds the page of the file under way to the status, for a file of several pages (or of
  // pages not yet counted, toplam 0).
  void sayfa_ilerlemesi(int sayfa, int toplam);
  // Ends a run with its counts or, when `sonuc` is absent, the description of its error.
  void islem_bitti(const std::optional<Sonuc>& sonuc, const std::string& hata);
  // Whether a run is active.
  bool calisiyor() const { return durum->calisiyor; }
  // Whether a count of the list's files is still walking folders.
  bool sayiyor() const { return *sayan_ > 0; }
  // Scrolls the log so that the first failed file of the last run shows on its top row;
  // nothing when that run had none.
  void ilk_hatayi_goster();
  // Takes its first size and place in the free area of a screen (see ic::baslangic_yeri); its
  // smallest size is the content's, or less where the area is smaller, the content scrolling.
  void ekrana_yerles(QRect serbest);
  // Opens the folder of the last run's first written target in the file manager.
  void cikti_klasorunu_ac();
  // What a double click on the log's block `blok` does: a converted file's line opens its
  // target, a failed file's line selects the entry of the list it came from.
  void kayit_satirini_ac(int blok);

  std::string mod;
  QCheckBox* alt_dahil = nullptr;
  QCheckBox* uzerine = nullptr;
  QCheckBox* yanina = nullptr;
  // PDF → UDF only: the text as editable paragraphs instead of page pictures, with its note.
  QWidget* metin_alani = nullptr;
  QCheckBox* metin_aktar = nullptr;
  QLabel* metin_notu = nullptr;
  QListWidget* liste = nullptr;
  QLabel* adet_etiketi = nullptr;
  QLabel* kaynak_ipucu = nullptr;
  QLabel* durum_etiketi = nullptr;
  QProgressBar* cubuk = nullptr;
  QTextEdit* kayit = nullptr;
  // Between the work area and the run card: dragged up, the log grows.
  QSplitter* bolucu = nullptr;
  YuvarlakButon* calistir_btn = nullptr;
  YuvarlakButon* durdur_btn = nullptr;
  // Shown after a run that wrote files: opens the first output folder.
  YuvarlakButon* cikti_btn = nullptr;
  std::map<std::string, ModKarosu> mod_butonlari;
  std::shared_ptr<IslemDurumu> durum = std::make_shared<IslemDurumu>();

  // What the window asks of the system: pickers, links, the bell and the batch driver.
  // They default to the real ones; tests put their own in their place.
  std::function<QString(const QString& baslik)> klasor_secici;
  std::function<QStringList(const QString& baslik, const QString& suzgecler)> dosya_secici;
  std::function<void(const QString& adres)> adres_ac;
  std::function<void(const QString& klasor)> klasor_ac;
  std::function<void(const QString& dosya)> dosya_ac;
  std::function<void()> zil;
  // Asks a question with two answers (`evet`, `hayir`); true for `evet`.
  std::function<bool(const QString& metin, const QString& evet, const QString& hayir)> soru;
  // Moves a replaced target to the trash; throws DonusumHatasi when it cannot. Any thread.
  std::function<CopKaydi(const std::filesystem::path& yol)> cope_at;
  Surucu surucu;

 protected:
  // Files and folders dragged from the file manager join the list as if picked.
  void dragEnterEvent(QDragEnterEvent* olay) override;
  void dragMoveEvent(QDragMoveEvent* olay) override;
  void dragLeaveEvent(QDragLeaveEvent* olay) override;
  void dropEvent(QDropEvent* olay) override;
  // Closing during a run asks first; once the answer is yes the window closes when the
  // stopped run has ended.
  void closeEvent(QCloseEvent* olay) override;
  bool eventFilter(QObject* nesne, QEvent* olay) override;

 private:
  // The parts of the window, from top to bottom.
  QWidget* ust_bandi();
  QWidget* mod_karti(QWidget* govde);
  QWidget* calisma_alani(QWidget* govde);
  QWidget* islem_karti(QWidget* govde);
  QWidget* destek_seridi();
  void durum_yaz(const QString& metin, const char* renk);
  const Mod& secili_mod() const;
  // The mode a run takes: the selected one, or pdf2udf's text road when its box is ticked.
  const Mod& calisan_mod() const;
  // Shows the text road's box and note in the PDF → UDF mode only.
  void metin_secenegini_goster();
  // The list area's look: yellow while something that it takes is dragged over the window.
  void liste_gorunumu(bool surukleniyor);
  // The tiles' colours: the selected mode's, and the focus mark on the tile that has it.
  void karolari_boya();
  // The focus order, and the window's shortcuts.
  void klavye_hazirla();
  // The position of the tile `nesne` from the left, or -1 for anything else.
  int karo_sirasi(const QObject* nesne) const;
  // A key on the tile at `sira`: Space and Enter select its mode, the arrows move the focus
  // to the tile beside it; whether the key was taken.
  bool karo_tusu(int sira, const QKeyEvent* olay);
  // Brings the log's block `blok` to the top row of the log.
  void kayitta_goster(int blok);
  // The number of the log's block under a point of the log's view, or -1 off its lines.
  int kayit_blogu(QPoint nokta) const;
  // The log line's block under a point of the log's view, when it is a summary line whose
  // run had failed files: the block of the first of them, else -1.
  int ozetin_ilk_hatasi(QPoint nokta) const;

  std::vector<Mod> modlar_;
  QScrollArea* kaydirma_ = nullptr;
  QWidget* icerik_ = nullptr;  // all that the scroll area holds
  QPixmap logo_;
  std::shared_ptr<Posta> posta_;
  QFrame* liste_alani_ = nullptr;
  YuvarlakButon* klasor_btn_ = nullptr;
  YuvarlakButon* dosya_btn_ = nullptr;
  QWidget* sil_btn_ = nullptr;
  QWidget* gizlilik_btn_ = nullptr;
  QWidget* site_btn_ = nullptr;
  QWidget* posta_btn_ = nullptr;
  QWidget* odakli_karo_ = nullptr;  // the tile that has the keyboard's focus, or none
  bool liste_klavyede_ = false;     // the list has the focus, given from the keyboard
  int kayit_satir_boyu_ = 0;        // the height of every row of the log
  bool kayit_bos_ = true;           // the log's first line goes into the empty first block
  bool kayit_sonda_ = true;         // the log follows its end: false once a summary is followed
  int ilk_hata_ = -1;               // the log's block of the first failed file of this run, or -1
  bool durum_hatalari_gosterir_ = false;                   // a click on the status shows that block
  std::vector<std::shared_ptr<CalismaKaydi>> calismalar_;  // the runs, for their log lines
  QString suren_;       // the status of the file under way, without its page; empty between runs
  int suren_sira_ = 0;  // the position of the file under way
  bool kapanacak_ = false;  // closes once the run has ended
  int sayim_no_ = 0;        // the count the label waits for; earlier ones are stale
  // The counts under way, which their threads end.
  std::shared_ptr<std::atomic<int>> sayan_ = std::make_shared<std::atomic<int>>(0);
};

// The property of a summary line's block that holds the block of its run's first failed
// file.
inline constexpr int KAYIT_ILK_HATA = QTextFormat::UserProperty + 1;
// The property of a run's log line that holds the run's position among the window's runs.
inline constexpr int KAYIT_CALISMA = QTextFormat::UserProperty + 2;

// Steps of the progress bar per file: a file of several pages moves it as they are done.
inline constexpr int CUBUK_ADIMI = 100;

// internal, used by tests

namespace ic {

// What the window system's frame takes above a window (its title bar), at most.
inline constexpr int CERCEVE_PAYI = 32;

// The window's first size in a free screen area (the screen without its panels) of the given
// size, in device-independent pixels: 880 to 980 by 680 to 800, within the area.
QSize baslangic_boyutu(QSize serbest);
// Its first place: that size, centred in the free area with room for the title bar above.
QRect baslangic_yeri(QRect serbest);

// The logo reduced for a screen of `oran` device pixels per point by the whole factor
// max(1, width div ceil(58 × oran)), keeping every k-th pixel.
QImage logo_kucult(const QImage& logo, qreal oran = 1);

// Where the resource file `ad` lies: beside the program (the build tree), else in the data
// folder of the installed program (bin/../share/dorvelin/); the second form takes the
// program's folder.
std::filesystem::path kaynak_yolu(const std::string& ad);
std::filesystem::path kaynak_yolu(const std::filesystem::path& program_klasoru,
                                  const std::string& ad);

}  // namespace ic

// Path text and path, for handing paths between Qt and the standard library.
QString qt_yolu(const std::filesystem::path& yol);
std::filesystem::path std_yolu(const QString& yol);

}  // namespace donusum
