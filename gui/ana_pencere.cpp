#include "gui/ana_pencere.hpp"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBoxLayout>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QSplitter>
#include <QTextBlock>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <system_error>
#include <thread>

#ifdef _WIN32
#include <shellapi.h>
#include <windows.h>
#endif

#include "core/metin.hpp"
#include "core/yollar.hpp"
#include "gui/ayarlar.hpp"
#include "gui/kart.hpp"
#include "gui/tema.hpp"

namespace donusum {
namespace fs = std::filesystem;

namespace {

// `kod` has to equal the `anahtar` of a mode in the window's table, since modu_sec ignores a code
// that it does not find there. It also ends the tile's object name, as in "karo_udf2pdf", which
// the tile's style rule selects by.
struct KaroTanimi {
  const char* kod;
  const char* baslik;
  const char* aciklama;
};

// The mode tiles from left to right.
constexpr KaroTanimi mod_aciklamalari[] = {
    {"udf2pdf", "UDF → PDF", "Paylaşmaya hazır PDF"},
    {"udf2docx", "UDF → Word", "Düzenlenebilir DOCX"},
    {"docx2udf", "Word → UDF", "Word belgesinden UDF"},
    {"pdf2udf", "PDF → UDF", "PDF belgesinden UDF"},
};

// Calls `komut` when the left mouse button goes down on the watched widget or on a child
// that passes the press on (labels do).
class BasinceCagir : public QObject {
 public:
  // The watched widget is passed as `sahip` and so becomes the parent: the filter is deleted with
  // it and needs no other owner.
  BasinceCagir(QObject* sahip, std::function<void()> komut)
      : QObject(sahip), komut_(std::move(komut)) {}
  bool eventFilter(QObject*, QEvent* olay) override {
    // The type is tested first because the cast to a mouse event is valid only for mouse events.
    if (olay->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(olay)->button() == Qt::LeftButton)
      komut_();
    // False lets the press travel on to the widget: the filter only listens and swallows nothing.
    return false;
  }

 private:
  std::function<void()> komut_;
};

// Replaces the widget's whole style sheet, so a rule set on it earlier is lost. The transparent
// background lets the colour of the card or tile behind a label show through.
void renk_ver(QWidget* w, const char* renk) {
  w->setStyleSheet(QString("color:%1;background:transparent;").arg(renk));
}

// The label belongs to `ust`, which deletes it; the caller still has to put it into a layout.
QLabel* etiket(QWidget* ust, const QString& metin, const char* renk, Yuz yuz, int punto) {
  auto* e = new QLabel(metin, ust);
  e->setFont(yazi_tipi(yuz, punto));
  renk_ver(e, renk);
  return e;
}

// A row or column whose contents keep the given distances from its edges.
QBoxLayout* kutu(QBoxLayout::Direction yon, int sol, int ust, int sag, int alt) {
  // The layout starts without a parent. It gets an owner when the caller hands it to setLayout or
  // addLayout.
  auto* d = new QBoxLayout(yon);
  d->setContentsMargins(sol, ust, sag, alt);
  d->setSpacing(0);
  return d;
}
QBoxLayout* satir(int sol, int ust, int sag, int alt) {
  return kutu(QBoxLayout::LeftToRight, sol, ust, sag, alt);
}
QBoxLayout* sutun(int sol = 0, int ust = 0, int sag = 0, int alt = 0) {
  return kutu(QBoxLayout::TopToBottom, sol, ust, sag, alt);
}

// The log, two rows high unless made taller.
class KayitAlani : public QTextEdit {
 public:
  using QTextEdit::QTextEdit;
  QSize sizeHint() const override { return {QTextEdit::sizeHint().width(), minimumHeight()}; }
  QSize minimumSizeHint() const override {
    return {QTextEdit::minimumSizeHint().width(), minimumHeight()};
  }
};

// The file list; while it is empty it says that files can be dragged onto it.
class DosyaListesi : public QListWidget {
 public:
  using QListWidget::QListWidget;

 protected:
  void paintEvent(QPaintEvent* olay) override {
    // The list paints itself first, so the hint is drawn over its finished background rather than
    // under it.
    QListWidget::paintEvent(olay);
    if (count() > 0) return;
    // A list draws on its viewport, not on its own surface, so the painter has to be opened there.
    QPainter boya(viewport());
    boya.setPen(QColor(IKINCIL));
    boya.setFont(font());
    boya.drawText(viewport()->rect().adjusted(4, 0, -4, 0), Qt::AlignCenter | Qt::TextWordWrap,
                  "Dosyaları veya klasörleri buraya sürükleyin");
  }
};

// A card named `ad` whose inner frame holds a column; gives the outer frame and the column.
// A card of fixed height keeps its height when the window grows or shrinks.
std::pair<QFrame*, QBoxLayout*> kart_sutunu(QWidget* ust, const char* ad, bool sabit_boy) {
  // `ic` is the parent for the card's contents. Callers get it back through parentWidget() of the
  // returned column, which works because setLayout ties that column to `ic`.
  auto [dis, ic] = kart(ust);
  dis->setObjectName(ad);
  if (sabit_boy) dis->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* d = sutun();
  ic->setLayout(d);
  return {dis, d};
}

YuvarlakButon* acik_buton(QWidget* ust, const QString& metin, std::function<void()> komut, int en,
                          int boy) {
  return new YuvarlakButon(ust, metin, std::move(komut), en, boy, QColor(ACIK_BUTON), QColor(YAZI),
                           QColor(ACIK_BUTON_UZERI));
}

// Hands the address to the system's handler as written. Qt's opener would percent-encode
// the Turkish letters of the mail subject, which a mail program that decodes escapes in its
// own code page shows garbled.
void sistemde_ac(const QString& adres) {
#ifdef _WIN32
  ShellExecuteW(nullptr, L"open", reinterpret_cast<const wchar_t*>(adres.utf16()), nullptr, nullptr,
                SW_SHOWNORMAL);
#elif defined(__APPLE__)
  QProcess::startDetached("open", {adres});
#else
  QProcess::startDetached("xdg-open", {adres});
#endif
}

}  // namespace

// Both conversions go through UTF-16, so Turkish and other non-ASCII names do not depend on the
// narrow code page of the system.
QString qt_yolu(const fs::path& yol) { return QString::fromStdU16String(yol.u16string()); }

fs::path std_yolu(const QString& yol) { return fs::path(yol.toStdU16String()); }

fs::path ic::kaynak_yolu(const fs::path& program_klasoru, const std::string& ad) {
  const fs::path yaninda = program_klasoru / utf8_yol(ad);
  std::error_code hata;
  if (fs::exists(yaninda, hata)) return yaninda;
  return program_klasoru.parent_path() / "share" / "dorvelin" / utf8_yol(ad);
}

fs::path ic::kaynak_yolu(const std::string& ad) {
  return ic::kaynak_yolu(std_yolu(QCoreApplication::applicationDirPath()), ad);
}

QSize ic::baslangic_boyutu(QSize serbest) {
  return QSize(std::clamp(serbest.width() - 80, 880, 980),
               std::clamp(serbest.height() - 2 * CERCEVE_PAYI, 680, 800))
      .boundedTo(serbest - QSize(0, CERCEVE_PAYI));
}

QRect ic::baslangic_yeri(QRect serbest) {
  const QSize boy = ic::baslangic_boyutu(serbest.size());
  // Centred, the title bar inside the free area too.
  const int bos = serbest.height() - CERCEVE_PAYI - boy.height();
  return {QPoint(serbest.x() + (serbest.width() - boy.width()) / 2,
                 serbest.y() + CERCEVE_PAYI + bos / 2),
          boy};
}

QImage ic::logo_kucult(const QImage& logo, qreal oran) {
  const int k = std::max(1, logo.width() / static_cast<int>(std::ceil(58 * oran)));
  if (k == 1) return logo;
  const QImage kaynak = logo.convertToFormat(QImage::Format_ARGB32);
  QImage kucuk((kaynak.width() + k - 1) / k, (kaynak.height() + k - 1) / k, QImage::Format_ARGB32);
  for (int y = 0; y < kucuk.height(); ++y) {
    const auto* ham = reinterpret_cast<const QRgb*>(kaynak.constScanLine(y * k));
    auto* hedef = reinterpret_cast<QRgb*>(kucuk.scanLine(y));
    for (int x = 0; x < kucuk.width(); ++x) hedef[x] = ham[x * k];
  }
  return kucuk;
}

AnaPencere::AnaPencere(std::vector<Mod> modlar)
    : modlar_(std::move(modlar)), posta_(std::make_shared<Posta>(this)) {
  klasor_secici = [this](const QString& baslik) {
    return QFileDialog::getExistingDirectory(this, baslik, QDir::homePath());
  };
  dosya_secici = [this](const QString& baslik, const QString& suzgecler) {
    return QFileDialog::getOpenFileNames(this, baslik, QDir::homePath(), suzgecler);
  };
  adres_ac = sistemde_ac;
  klasor_ac = [](const QString& klasor) { QDesktopServices::openUrl(QUrl::fromLocalFile(klasor)); };
  dosya_ac = klasor_ac;
  zil = [] { QApplication::beep(); };
  soru = [this](const QString& metin, const QString& evet, const QString& hayir) {
    QMessageBox kutu(QMessageBox::Question, "Dorvelin", metin, QMessageBox::NoButton, this);
    QPushButton* evet_btn = kutu.addButton(evet, QMessageBox::AcceptRole);
    QPushButton* hayir_btn = kutu.addButton(hayir, QMessageBox::RejectRole);
    kutu.setDefaultButton(hayir_btn);  // Enter alone replaces nothing
    kutu.setEscapeButton(hayir_btn);
    kutu.exec();
    return kutu.clickedButton() == evet_btn;
  };
  cope_at = cope_tasi;
  surucu = [](const Mod& m, const std::vector<fs::path>& ogeler, const Secenekler& se,
              const LogFn& l, const IlerlemeFn& il,
              const SayfaFn& sayfa) { return toplu_donustur(m, ogeler, se, l, il, {}, sayfa); };

  setObjectName("pencere");
  setWindowTitle("Dorvelin — UDF, PDF ve Word Dönüştürücü");
  zemin_ver(this, ZEMIN);
  // Drops anywhere on the window come here: the widgets inside take none for themselves and
  // pass them on.
  setAcceptDrops(true);
  if (const QIcon ikon(qt_yolu(ic::kaynak_yolu("dorvelin.ico"))); !ikon.availableSizes().isEmpty())
    setWindowIcon(ikon);

  // Everything lies in a scroll area: on a screen whose free area is smaller than the window's
  // smallest size the content scrolls, and "Dönüştür", the bar and the log stay reachable.
  auto* dis = sutun();
  setLayout(dis);
  kaydirma_ = new QScrollArea(this);
  kaydirma_->setObjectName("kaydirma");
  kaydirma_->setFrameShape(QFrame::NoFrame);
  kaydirma_->setWidgetResizable(true);
  kaydirma_->setFocusPolicy(Qt::NoFocus);  // the controls inside take the focus, in order
  dis->addWidget(kaydirma_);
  icerik_ = new QWidget;
  icerik_->setObjectName("icerik");
  zemin_ver(icerik_, ZEMIN);
  auto* kok = sutun();
  icerik_->setLayout(kok);

  kok->addWidget(ust_bandi());

  auto* kural = new QFrame(this);
  kural->setObjectName("kural");
  zemin_ver(kural, MARKA_SARI);
  kural->setFixedHeight(3);
  kok->addWidget(kural);

  // Body.
  auto* govde = new QWidget(this);
  govde->setObjectName("govde");
  auto* govde_d = sutun(28, 20, 28, 18);
  govde->setLayout(govde_d);
  kok->addWidget(govde, 1);

  // Title row.
  auto* baslik_satiri = satir(0, 0, 0, 0);
  auto* baslik_sol = sutun();
  baslik_sol->addWidget(
      etiket(govde, "Belgenizi istediğiniz biçime dönüştürün.", GECE, Yuz::Kalin, 20));
  baslik_sol->addSpacing(5);
  baslik_sol->addWidget(
      etiket(govde, "UDF, PDF ve Word dosyaları için sade, hızlı ve çevrimdışı masaüstü aracı.",
             IKINCIL, Yuz::Normal, 10));
  baslik_satiri->addLayout(baslik_sol);
  baslik_satiri->addStretch(1);
  auto* guven = new QLabel("●  DOSYALARINIZ CİHAZINIZDAN ÇIKMAZ", govde);
  guven->setObjectName("guven");
  guven->setFont(yazi_tipi(Yuz::YariKalin, 8));
  guven->setStyleSheet(
      QString("color:%1;background:%2;padding:8px 12px;").arg(BASARI, ROZET_ZEMINI));
  baslik_satiri->addWidget(guven, 0, Qt::AlignTop);
  govde_d->addLayout(baslik_satiri);
  govde_d->addSpacing(16);
  govde_d->addWidget(mod_karti(govde));
  govde_d->addSpacing(14);
  // The run card keeps its height as the window grows or shrinks; the gap above it is a
  // handle that makes its log taller.
  bolucu = new QSplitter(Qt::Vertical, govde);
  bolucu->setObjectName("bolucu");
  bolucu->setChildrenCollapsible(false);
  bolucu->setHandleWidth(14);
  bolucu->setStyleSheet("QSplitter::handle{background:transparent;}");
  bolucu->addWidget(calisma_alani(bolucu));
  bolucu->addWidget(islem_karti(bolucu));
  bolucu->setStretchFactor(0, 1);
  bolucu->setStretchFactor(1, 0);
  bolucu->handle(1)->setToolTip("Kaydı büyütmek için sürükleyin");
  govde_d->addWidget(bolucu, 1);
  kok->addWidget(destek_seridi());

  modu_sec("udf2pdf");
  klavye_hazirla();
  // Where the fonts run taller than those the window was drawn with, the smallest size grows
  // so that the work area still holds the options card whole. Sizes are known once the
  // style rules have been applied.
  for (QWidget* w : icerik_->findChildren<QWidget*>()) w->ensurePolished();
  kok->invalidate();
  icerik_->setMinimumSize(QSize(860, 660).expandedTo(kok->minimumSize()));
  kaydirma_->setWidget(icerik_);
  // A control that takes the focus comes whole into view (the scroll area's own care shows
  // only the text cursor of the log).
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* yeni) {
    if (!yeni || !icerik_->isAncestorOf(yeni)) return;
    const QRect yer(yeni->mapTo(icerik_, QPoint(0, 0)), yeni->size());
    kaydirma_->ensureVisible(yer.center().x(), yer.center().y(), yer.width() / 2 + 8,
                             yer.height() / 2 + 8);
  });
  const QScreen* ekran = QGuiApplication::primaryScreen();
  ekrana_yerles(ekran ? ekran->availableGeometry() : QRect(0, 0, 1920, 1080));
}

void AnaPencere::ekrana_yerles(QRect serbest) {
  const QRect yer = ic::baslangic_yeri(serbest);
  setMinimumSize(icerik_->minimumSize().boundedTo(yer.size()));
  setGeometry(yer);
}

QWidget* AnaPencere::ust_bandi() {
  // Header band: the brand at the left, the links at the right.
  auto* ust = new QFrame(this);
  ust->setObjectName("ust");
  zemin_ver(ust, KART);
  ust->setFixedHeight(88);
  auto* ust_d = satir(28, 13, 26, 13);
  ust->setLayout(ust_d);
  // On a screen of more pixels than points the picture keeps more of its own pixels, drawn at
  // the same size.
  if (const QImage ham(qt_yolu(ic::kaynak_yolu("dorvelin-logo.png"))); !ham.isNull()) {
    const QImage kucuk = ic::logo_kucult(ham, devicePixelRatioF());
    logo_ = QPixmap::fromImage(kucuk);
    logo_.setDevicePixelRatio(std::max(1.0, kucuk.width() / 58.0));
  }
  QWidget* logo;
  if (!logo_.isNull()) {
    auto* resim = new QLabel(ust);
    resim->setObjectName("logo");
    resim->setPixmap(logo_);
    resim->setFixedSize(logo_.deviceIndependentSize().toSize());
    logo = resim;
  } else {
    logo = new QFrame(ust);
    logo->setObjectName("logo");
    zemin_ver(logo, MARKA_SARI);
    logo->setFixedSize(54, 54);
  }
  ust_d->addWidget(logo, 0, Qt::AlignVCenter);
  ust_d->addSpacing(13);
  auto* marka_yazi = sutun();
  marka_yazi->addWidget(etiket(ust, "DORVELİN", GECE, Yuz::Kalin, 15));
  marka_yazi->addSpacing(2);
  marka_yazi->addWidget(etiket(ust, "Ücretsiz belge araçları", IKINCIL, Yuz::Normal, 9));
  ust_d->addLayout(marka_yazi);
  ust_d->setAlignment(marka_yazi, Qt::AlignVCenter);
  ust_d->addStretch(1);
  gizlilik_btn_ = yazi_butonu(ust, "&Gizlilik", [this] { adres_ac(GIZLILIK_URL); });
  ust_d->addWidget(gizlilik_btn_, 0, Qt::AlignVCenter);
  ust_d->addSpacing(10);
  site_btn_ = yazi_butonu(ust, "Dorvelin’i keş&fet  ↗", [this] { adres_ac(SITE_URL); });
  ust_d->addWidget(site_btn_, 0, Qt::AlignVCenter);
  return ust;
}

QWidget* AnaPencere::mod_karti(QWidget* govde) {
  auto [mod_dis, mod_d] = kart_sutunu(govde, "mod_karti", true);
  QWidget* mod_ic = mod_d->parentWidget();
  auto* mod_ust = satir(20, 15, 20, 10);
  mod_ust->addWidget(etiket(mod_ic, "Dönüşüm türü", GECE, Yuz::YariKalin, 11));
  mod_ust->addStretch(1);
  kaynak_ipucu = etiket(mod_ic, "", IKINCIL, Yuz::Normal, 9);
  mod_ust->addWidget(kaynak_ipucu);
  mod_d->addLayout(mod_ust);
  auto* mod_satiri = new QGridLayout;
  mod_satiri->setContentsMargins(20, 0, 20, 16);
  mod_satiri->setHorizontalSpacing(5);
  int sutun_no = 0;
  for (const KaroTanimi& t : mod_aciklamalari) {
    ModKarosu karo;
    karo.karo = new QFrame(mod_ic);
    karo.karo->setObjectName(QString("karo_") + t.kod);
    karo.karo->setAttribute(Qt::WA_StyledBackground);
    karo.karo->setCursor(Qt::PointingHandCursor);
    karo.karo->setFocusPolicy(Qt::TabFocus);
    karo.karo->setAccessibleName(QString(t.baslik) + ": " + t.aciklama);
    karo.karo->installEventFilter(this);
    // Equal columns whatever the texts: the tiles ask for no width of their own.
    karo.karo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* karo_d = sutun();  // inside the border ring, which the frame keeps clear
    karo.karo->setLayout(karo_d);
    karo.baslik = etiket(karo.karo, t.baslik, YAZI, Yuz::YariKalin, 10);
    karo.aciklama = etiket(karo.karo, t.aciklama, IKINCIL, Yuz::Normal, 8);
    for (QLabel* e : {karo.baslik, karo.aciklama}) e->setCursor(Qt::PointingHandCursor);
    auto* ic1 = satir(14, 11, 14, 1);
    ic1->addWidget(karo.baslik);
    auto* ic2 = satir(14, 0, 14, 11);
    ic2->addWidget(karo.aciklama);
    karo_d->addLayout(ic1);
    karo_d->addLayout(ic2);
    karo.karo->installEventFilter(
        new BasinceCagir(karo.karo, [this, kod = std::string(t.kod)] { modu_sec(kod); }));
    mod_satiri->addWidget(karo.karo, 0, sutun_no);
    mod_satiri->setColumnStretch(sutun_no++, 1);
    mod_butonlari[t.kod] = karo;
  }
  mod_d->addLayout(mod_satiri);
  return mod_dis;
}

QWidget* AnaPencere::calisma_alani(QWidget* govde) {
  // Work area: the file card and, at the right, the options card.
  auto* calisma = new QWidget(govde);
  calisma->setObjectName("calisma");
  auto* calisma_d = new QGridLayout(calisma);
  calisma_d->setContentsMargins(0, 0, 0, 0);
  calisma_d->setHorizontalSpacing(14);
  calisma_d->setColumnStretch(0, 7);
  calisma_d->setColumnStretch(1, 4);
  calisma_d->setRowStretch(0, 1);

  auto [dosya_dis, dosya_d] = kart_sutunu(calisma, "dosya_karti", false);
  QWidget* dosya_ic = dosya_d->parentWidget();
  auto* dosya_bas = satir(20, 16, 20, 10);
  dosya_bas->addWidget(etiket(dosya_ic, "Dönüştürülecek dosyalar", GECE, Yuz::YariKalin, 11));
  dosya_bas->addStretch(1);
  adet_etiketi = etiket(dosya_ic, "0 öğe", IKINCIL, Yuz::Normal, 9);
  dosya_bas->addWidget(adet_etiketi);
  dosya_d->addLayout(dosya_bas);

  auto* liste_alani = liste_alani_ = new QFrame(dosya_ic);
  liste_alani->setObjectName("liste_alani");
  liste_alani->setAttribute(Qt::WA_StyledBackground);
  auto* alan_d = satir(0, 0, 0, 0);  // inside the border ring
  liste_alani->setLayout(alan_d);
  liste = new DosyaListesi(liste_alani);
  liste->setObjectName("liste");
  liste->setFrameShape(QFrame::NoFrame);
  liste->setSelectionMode(QAbstractItemView::ExtendedSelection);
  liste->setFont(yazi_tipi(Yuz::Normal, 9));
  liste->setAccessibleName("Dönüştürülecek dosyalar");
  liste->installEventFilter(this);
  liste->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  liste->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The ends of a path tell two entries apart: the middle gives way, the tooltip has it all.
  liste->setTextElideMode(Qt::ElideMiddle);
  liste->setMinimumHeight(QFontMetrics(liste->font()).height() + 4);
  liste_gorunumu(false);
  auto* liste_kutusu = satir(11, 9, 0, 9);
  liste_kutusu->addWidget(liste);
  alan_d->addLayout(liste_kutusu, 1);
  // A scroll bar of its own, tied both ways to the list's view.
  auto* kaydirma = new QScrollBar(Qt::Vertical, liste_alani);
  QScrollBar* ic_kaydirma = liste->verticalScrollBar();
  connect(ic_kaydirma, &QScrollBar::rangeChanged, kaydirma, [kaydirma, ic_kaydirma](int a, int b) {
    kaydirma->setRange(a, b);
    kaydirma->setPageStep(ic_kaydirma->pageStep());
  });
  connect(ic_kaydirma, &QScrollBar::valueChanged, kaydirma, &QScrollBar::setValue);
  connect(kaydirma, &QScrollBar::valueChanged, ic_kaydirma, &QScrollBar::setValue);
  kaydirma->setRange(0, 0);
  auto* kaydirma_kutusu = satir(0, 2, 0, 2);
  kaydirma_kutusu->addWidget(kaydirma);
  alan_d->addLayout(kaydirma_kutusu);
  auto* alan_kutusu = satir(20, 0, 20, 0);
  alan_kutusu->addWidget(liste_alani);
  dosya_d->addLayout(alan_kutusu, 1);

  auto* dosya_aksiyon = satir(20, 13, 20, 13);
  klasor_btn_ = acik_buton(
      dosya_ic, "&Klasör ekle", [this] { klasor_ekle(); }, 118, 36);
  dosya_aksiyon->addWidget(klasor_btn_);
  dosya_aksiyon->addSpacing(8);
  dosya_btn_ = acik_buton(
      dosya_ic, "Dosya &ekle", [this] { dosya_ekle(); }, 112, 36);
  dosya_aksiyon->addWidget(dosya_btn_);
  dosya_aksiyon->addSpacing(8);
  dosya_aksiyon->addStretch(1);
  sil_btn_ = yazi_butonu(dosya_ic, "&Seçileni kaldır", [this] { secileni_sil(); });
  dosya_aksiyon->addWidget(sil_btn_, 0, Qt::AlignVCenter);
  dosya_d->addLayout(dosya_aksiyon);
  calisma_d->addWidget(dosya_dis, 0, 0);

  auto* sag = new QWidget(calisma);
  sag->setObjectName("sag");
  auto* sag_d = sutun();
  sag->setLayout(sag_d);
  auto [secenek_dis, secenek_d] = kart_sutunu(sag, "secenek_karti", false);
  QWidget* secenek_ic = secenek_d->parentWidget();
  auto* secenek_baslik = satir(20, 16, 20, 8);
  secenek_baslik->addWidget(etiket(secenek_ic, "Çıktı tercihleri", GECE, Yuz::YariKalin, 11));
  secenek_d->addLayout(secenek_baslik);
  const QString kutu_gorunumu = QString(
                                    "QCheckBox{background:%1;color:%2;padding:3px 0px;"
                                    "border:1px solid transparent;}"
                                    "QCheckBox:hover{background:%1;}"
                                    "QCheckBox:focus{border-color:%3;}")
                                    .arg(KART, YAZI, ODAK);
  auto onay = [&](const QString& metin, bool acik, int alt) {
    auto* k = new QCheckBox(metin, secenek_ic);
    k->setFont(yazi_tipi(Yuz::Normal, 9));
    k->setStyleSheet(kutu_gorunumu);
    k->setFocusPolicy(Qt::TabFocus);
    k->setAccessibleName(kisayolsuz(metin));
    k->setCursor(Qt::ArrowCursor);
    k->setChecked(acik);
    auto* s = satir(20, 0, 20, alt);
    s->addWidget(k);
    secenek_d->addLayout(s);
    return k;
  };
  alt_dahil = onay("&Alt klasörleri de tara", true, 0);
  connect(alt_dahil, &QCheckBox::toggled, this, [this] { adet_guncelle(); });
  uzerine = onay("Var olan hedef dosyanın üzerine ya&z", false, 0);
  yanina = onay("Çıktıyı kaynak dosyanın &yanına kaydet", false, 12);
  auto* not_ = etiket(secenek_ic,
                      "Bu seçenek kapalıysa çıktılar dosya türüne göre ayrı bir klasörde "
                      "toplanır.",
                      IKINCIL, Yuz::Normal, 8);
  not_->setWordWrap(true);
  not_->setFixedWidth(280);
  not_->setMinimumHeight(not_->heightForWidth(280));  // a wrapped label would give way
  auto* not_satiri = satir(20, 0, 20, 16);
  not_satiri->addWidget(not_, 0, Qt::AlignLeft);
  not_satiri->addStretch(1);
  secenek_d->addLayout(not_satiri);
  // In a box of its own, so that hidden it leaves no gap.
  metin_alani = new QWidget(secenek_ic);
  auto* metin_d = sutun();
  metin_alani->setLayout(metin_d);
  metin_aktar = new QCheckBox("&Metni düzenlenebilir aktar", metin_alani);
  metin_aktar->setAccessibleName(kisayolsuz(metin_aktar->text()));
  metin_aktar->setFont(yazi_tipi(Yuz::Normal, 9));
  metin_aktar->setStyleSheet(kutu_gorunumu);
  metin_aktar->setFocusPolicy(Qt::TabFocus);
  metin_aktar->setCursor(Qt::ArrowCursor);
  auto* metin_satiri = satir(20, 0, 20, 0);
  metin_satiri->addWidget(metin_aktar);
  metin_d->addLayout(metin_satiri);
  metin_notu =
      etiket(metin_alani, "Sayfa görünümü değişebilir; taranmış sayfalar resim olarak kalır.",
             IKINCIL, Yuz::Normal, 8);
  metin_notu->setWordWrap(true);
  metin_notu->setFixedWidth(280);
  metin_notu->setMinimumHeight(metin_notu->heightForWidth(280));
  auto* metin_notu_satiri = satir(20, 0, 20, 16);
  metin_notu_satiri->addWidget(metin_notu, 0, Qt::AlignLeft);
  metin_notu_satiri->addStretch(1);
  metin_d->addLayout(metin_notu_satiri);
  secenek_d->addWidget(metin_alani);
  metin_secenegini_goster();
  sag_d->addWidget(secenek_dis);
  sag_d->addStretch(1);
  calisma_d->addWidget(sag, 0, 1);
  return calisma;
}

QWidget* AnaPencere::islem_karti(QWidget* govde) {
  auto [islem_dis, islem_d] = kart_sutunu(govde, "islem_karti", false);
  QWidget* islem_ic = islem_d->parentWidget();
  auto* islem_ust = satir(20, 13, 20, 7);
  durum_etiketi = etiket(islem_ic, "", YAZI, Yuz::YariKalin, 9);
  durum_yaz("Dönüşüme hazır", YAZI);
  islem_ust->addWidget(durum_etiketi);
  islem_ust->addStretch(1);
  calistir_btn = new YuvarlakButon(
      islem_ic, "&Dönüştür", [this] { calistir(); }, 128, 34, QColor(GECE), QColor(BEYAZ),
      QColor(KOYU_BUTON_UZERI));
  durdur_btn = acik_buton(
      islem_ic, "D&urdur", [this] { iptal_et(); }, 92, 34);
  durdur_btn->set_disabled(true);
  cikti_btn = acik_buton(
      islem_ic, "Çık&tı klasörünü aç", [this] { cikti_klasorunu_ac(); }, 160, 34);
  cikti_btn->hide();
  islem_ust->addWidget(cikti_btn);
  islem_ust->addSpacing(8);
  islem_ust->addWidget(calistir_btn);
  islem_ust->addSpacing(8);
  islem_ust->addWidget(durdur_btn);
  islem_d->addLayout(islem_ust);

  cubuk = new QProgressBar(islem_ic);
  cubuk->setObjectName("cubuk");
  cubuk->setAccessibleName("İlerleme");
  cubuk->setTextVisible(false);
  cubuk->setRange(0, 100);
  cubuk->setValue(0);
  cubuk->setFixedHeight(8);
  cubuk->setStyleSheet(QString("QProgressBar{background:%1;border:1px solid %1;border-radius:0;}"
                               "QProgressBar::chunk{background:%2;}")
                           .arg(CUBUK_ZEMINI, MARKA_SARI));
  auto* cubuk_satiri = satir(20, 0, 20, 0);
  cubuk_satiri->addWidget(cubuk);
  islem_d->addLayout(cubuk_satiri);

  // Two rows of the log show at a time; a scroll bar appears when it holds more. Every row
  // has the height of the log's font, also where a mark comes from a taller face, so that
  // the two rows fill the area exactly (log() gives each line that height).
  kayit = new KayitAlani(islem_ic);
  kayit->setObjectName("kayit");
  kayit->setReadOnly(true);
  kayit->setAcceptRichText(false);
  kayit->setUndoRedoEnabled(false);
  kayit->setFrameShape(QFrame::NoFrame);
  kayit->setAccessibleName("Dönüşüm kaydı");
  kayit->setFocusPolicy(Qt::StrongFocus);
  kayit->setTabChangesFocus(true);
  kayit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  kayit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  kayit->setFont(yazi_tipi(Yuz::Sabit, 8));
  kayit->document()->setDocumentMargin(0);
  // Two rows leave no room for arrows: a slim bar, its handle alone.
  kayit->setStyleSheet(
      QString("QTextEdit{background:%1;color:%2;border:1px solid transparent;padding:6px 9px;}"
              "QTextEdit:focus{border-color:%4;}"
              "QScrollBar:vertical{background:%1;width:6px;margin:0;border:none;}"
              "QScrollBar::handle:vertical{background:%3;border-radius:3px;min-height:8px;}"
              "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0;border:none;}"
              "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none;}")
          .arg(ALAN_ZEMINI, YAZI, KAYDIRMA_TUTAMACI, ODAK));
  kayit_satir_boyu_ = QFontMetrics(kayit->font()).lineSpacing();
  kayit->setMinimumHeight(2 * kayit_satir_boyu_ + 14);
  kayit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  // Its text can be selected and copied, also from the keyboard.
  kayit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  // The end stays in view also where the log learns its new height only later.
  connect(kayit->verticalScrollBar(), &QScrollBar::rangeChanged, kayit, [this](int, int azami) {
    if (kayit_sonda_) kayit->verticalScrollBar()->setValue(azami);
  });
  // A click on a run's summary line brings its first failed file into view.
  kayit->viewport()->setMouseTracking(true);
  kayit->viewport()->installEventFilter(this);
  durum_etiketi->installEventFilter(this);
  auto* kayit_satiri = satir(20, 8, 20, 12);
  kayit_satiri->addWidget(kayit);
  islem_d->addLayout(kayit_satiri, 1);
  return islem_dis;
}

QWidget* AnaPencere::destek_seridi() {
  // Support strip, at the bottom at every size.
  auto* destek = new QFrame(this);
  destek->setObjectName("destek");
  zemin_ver(destek, KART);
  destek->setFixedHeight(38);
  auto* destek_ic = satir(0, 0, 0, 0);
  destek->setLayout(destek_ic);
  destek_ic->addStretch(1);
  destek_ic->addWidget(
      etiket(destek, "Geri dönüşleriniz veya düzeltilmesini istediğiniz talepleriniz için", IKINCIL,
             Yuz::Normal, 8),
      0, Qt::AlignVCenter);
  auto* posta_btn = posta_btn_ = duz_buton(
      destek, SUPPORT_MAIL,
      [this] {
        adres_ac(QString("mailto:") + SUPPORT_MAIL + "?subject=Dorvelin%20Belge%20Dönüştürücü");
      },
      {8, GECE, MARKA_SARI_KOYU, KART, 0, 5});
  destek_ic->addWidget(posta_btn, 0, Qt::AlignVCenter);
  destek_ic->addStretch(1);
  return destek;
}

// The body runs before the members are destroyed, so posta_ is closed while the window is still
// whole. As posta_ is a shared pointer, the object can outlive the window if someone else holds
// it.
AnaPencere::~AnaPencere() { posta_->kapat(); }

// Falls back to the first mode when mod names none, so the table must not be empty. The reference
// points into modlar_ and is good only as long as that vector is left unchanged.
const Mod& AnaPencere::secili_mod() const {
  for (const Mod& m : modlar_)
    if (m.anahtar == mod) return m;
  return modlar_.front();
}

const Mod& AnaPencere::calisan_mod() const {
  if (mod == "pdf2udf" && metin_aktar && metin_aktar->isChecked())
    for (const Mod& m : modlar_)
      if (m.anahtar == METIN_MODU_ANAHTARI) return m;
  return secili_mod();
}

void AnaPencere::metin_secenegini_goster() {
  if (!metin_aktar) return;
  const bool pdf = mod == "pdf2udf" &&
                   std::any_of(modlar_.begin(), modlar_.end(),
                               [](const Mod& m) { return m.anahtar == METIN_MODU_ANAHTARI; });
  metin_alani->setVisible(pdf);
}

// Each new status starts as plain text: the click, the hand pointer and the tooltip of an earlier
// one are cleared. Code that wants a clickable status has to set these after this call, not
// before.
void AnaPencere::durum_yaz(const QString& metin, const char* renk) {
  durum_etiketi->setText(metin);
  renk_ver(durum_etiketi, renk);
  durum_hatalari_gosterir_ = false;
  durum_etiketi->unsetCursor();
  durum_etiketi->setToolTip({});
}

void AnaPencere::modu_sec(const std::string& kod) {
  if (std::none_of(modlar_.begin(), modlar_.end(), [&](const Mod& m) { return m.anahtar == kod; }))
    return;
  mod = kod;
  kaynak_ipucu->setText(QString::fromStdString(secili_mod().kaynak).toUpper() +
                        " dosyası veya klasörü seçin");
  karolari_boya();
  metin_secenegini_goster();
  adet_guncelle();
}

void AnaPencere::karolari_boya() {
  for (auto& [k, karo] : mod_butonlari) {
    const bool secili = k == mod;
    const bool odakli = karo.karo == odakli_karo_ && karo.karo->hasFocus();
    karo.karo->setStyleSheet(
        QString("#%1{background:%2;border:%3px solid %4;}")
            .arg(karo.karo->objectName(), secili ? SECILI_KARO_ZEMINI : KARO_ZEMINI)
            .arg(odakli ? 2 : 1)
            .arg(odakli   ? ODAK
                 : secili ? MARKA_SARI
                          : KENAR));
    renk_ver(karo.baslik, secili ? GECE : YAZI);
  }
}

void AnaPencere::klavye_hazirla() {
  // Reading order: the tiles, the list and its buttons, the options, the run, the links.
  std::vector<QWidget*> sira;
  for (const KaroTanimi& t : mod_aciklamalari) sira.push_back(mod_butonlari.at(t.kod).karo);
  for (QWidget* w : std::initializer_list<QWidget*>{
           liste, klasor_btn_, dosya_btn_, sil_btn_, alt_dahil, uzerine, yanina, metin_aktar,
           cikti_btn, calistir_btn, durdur_btn, kayit, gizlilik_btn_, site_btn_, posta_btn_})
    sira.push_back(w);
  for (size_t i = 1; i < sira.size(); ++i) QWidget::setTabOrder(sira[i - 1], sira[i]);

  auto kisayol = [this](const QKeySequence& tuslar, void (AnaPencere::*komut)()) {
    auto* k = new QShortcut(tuslar, this);
    connect(k, &QShortcut::activated, this, [this, komut] { (this->*komut)(); });
  };
  kisayol(QKeySequence(Qt::CTRL | Qt::Key_O), &AnaPencere::dosya_ekle);
  kisayol(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), &AnaPencere::klasor_ekle);
  kisayol(QKeySequence(Qt::Key_Delete), &AnaPencere::secileni_sil);
  kisayol(QKeySequence(Qt::CTRL | Qt::Key_Return), &AnaPencere::calistir);
  kisayol(QKeySequence(Qt::CTRL | Qt::Key_Enter), &AnaPencere::calistir);
  kisayol(QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter)),
          &AnaPencere::calistir);
  kisayol(QKeySequence(Qt::Key_Escape), &AnaPencere::iptal_et);
}

int AnaPencere::karo_sirasi(const QObject* nesne) const {
  int i = 0;
  for (const KaroTanimi& t : mod_aciklamalari) {
    if (const auto k = mod_butonlari.find(t.kod);
        k != mod_butonlari.end() && k->second.karo == nesne)
      return i;
    ++i;
  }
  return -1;
}

bool AnaPencere::karo_tusu(int sira, const QKeyEvent* olay) {
  if (olay->modifiers() & ~Qt::KeypadModifier) return false;
  QWidget* karo = mod_butonlari.at(mod_aciklamalari[sira].kod).karo;
  int hedef = sira;
  switch (olay->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      odakli_karo_ = karo;  // the keyboard is in use: the mark shows from now on
      modu_sec(mod_aciklamalari[sira].kod);
      return true;
    case Qt::Key_Left:
    case Qt::Key_Up:
      hedef = std::max(0, sira - 1);
      break;
    case Qt::Key_Right:
    case Qt::Key_Down:
      hedef = std::min(int(std::size(mod_aciklamalari)) - 1, sira + 1);
      break;
    default:
      return false;
  }
  odakli_karo_ = karo;
  karolari_boya();
  mod_butonlari.at(mod_aciklamalari[hedef].kod).karo->setFocus(Qt::TabFocusReason);
  return true;
}

void AnaPencere::liste_gorunumu(bool surukleniyor) {
  const char* zemin = surukleniyor ? SECILI_KARO_ZEMINI : ALAN_ZEMINI;
  liste_alani_->setStyleSheet(QString("#liste_alani{background:%1;border:1px solid %2;}")
                                  .arg(zemin, surukleniyor                           ? MARKA_SARI
                                              : liste_klavyede_ && liste->hasFocus() ? ODAK
                                                                                     : KENAR));
  liste->setStyleSheet(QString("QListWidget{background:%1;color:%2;border:none;outline:0;}"
                               "QListWidget::item{border:none;background:transparent;}"
                               "QListWidget::item:selected{background:%3;color:%4;}")
                           .arg(zemin, YAZI, SECILI_OGE_ZEMINI, GECE));
}

namespace {

// The local files and folders among dragged items, in their order; links to anything else
// (web addresses, missing files) are left out.
QStringList birakilan_yollar(const QMimeData* veri) {
  QStringList yollar;
  if (!veri || !veri->hasUrls()) return yollar;
  for (const QUrl& adres : veri->urls()) {
    if (!adres.isLocalFile()) continue;
    const QString yol = adres.toLocalFile();
    if (const QFileInfo bilgi(yol); bilgi.isFile() || bilgi.isDir()) yollar << yol;
  }
  return yollar;
}

// The action to report back to the file manager: a copy, never a move, which would have it
// delete the dragged files.
std::optional<Qt::DropAction> birakma_eylemi(const QDropEvent* olay) {
  // An empty result means refusal: either no dragged item is an existing local file or folder, or
  // the source offers neither copy nor link.
  if (birakilan_yollar(olay->mimeData()).isEmpty()) return std::nullopt;
  // Copy is tried first, and link only if the source does not allow copying. A source that allows
  // nothing but a move is turned down.
  for (const Qt::DropAction eylem : {Qt::CopyAction, Qt::LinkAction})
    if (olay->possibleActions() & eylem) return eylem;
  return std::nullopt;
}

}  // namespace

void AnaPencere::dragEnterEvent(QDragEnterEvent* olay) {
  const std::optional<Qt::DropAction> eylem = birakma_eylemi(olay);
  if (!eylem) return olay->ignore();
  // The action is set explicitly and followed by accept(), because the action proposed by the
  // source may be a move.
  olay->setDropAction(*eylem);
  olay->accept();
  liste_gorunumu(true);
}

// Repeats the test of dragEnterEvent, as each move event carries its own proposed action. The
// highlight is left as it is.
void AnaPencere::dragMoveEvent(QDragMoveEvent* olay) {
  const std::optional<Qt::DropAction> eylem = birakma_eylemi(olay);
  if (!eylem) return olay->ignore();
  olay->setDropAction(*eylem);
  olay->accept();
}

void AnaPencere::dragLeaveEvent(QDragLeaveEvent*) { liste_gorunumu(false); }

void AnaPencere::dropEvent(QDropEvent* olay) {
  liste_gorunumu(false);
  const std::optional<Qt::DropAction> eylem = birakma_eylemi(olay);
  if (!eylem) return olay->ignore();
  ekle(birakilan_yollar(olay->mimeData()));
  olay->setDropAction(*eylem);
  olay->accept();
}

bool AnaPencere::eventFilter(QObject* nesne, QEvent* olay) {
  const QEvent::Type tur = olay->type();
  // The tiles and the list show the focus that came from the keyboard; a click shows none.
  if (tur == QEvent::FocusIn || tur == QEvent::FocusOut) {
    const auto* odak = static_cast<QFocusEvent*>(olay);
    if (nesne == liste) {
      liste_klavyede_ = odak_izi(odak, liste_klavyede_);
      liste_gorunumu(false);
    } else if (karo_sirasi(nesne) >= 0) {
      auto* karo = static_cast<QWidget*>(nesne);
      odakli_karo_ = odak_izi(odak, odakli_karo_ == karo) ? karo : nullptr;
      karolari_boya();
    }
    return QWidget::eventFilter(nesne, olay);
  }
  if (tur == QEvent::KeyPress) {
    if (const int sira = karo_sirasi(nesne); sira >= 0)
      return karo_tusu(sira, static_cast<QKeyEvent*>(olay));
    return QWidget::eventFilter(nesne, olay);
  }
  if (tur != QEvent::MouseButtonPress && tur != QEvent::MouseButtonRelease &&
      tur != QEvent::MouseMove && tur != QEvent::MouseButtonDblClick)
    return QWidget::eventFilter(nesne, olay);
  const auto* fare = static_cast<QMouseEvent*>(olay);
  const bool sol = fare->button() == Qt::LeftButton;
  if (nesne == durum_etiketi && tur == QEvent::MouseButtonPress && sol &&
      durum_hatalari_gosterir_) {
    ilk_hatayi_goster();
  } else if (nesne == kayit->viewport() && tur == QEvent::MouseMove) {
    const bool ozet = ozetin_ilk_hatasi(fare->position().toPoint()) >= 0;
    kayit->viewport()->setCursor(ozet ? Qt::PointingHandCursor : Qt::IBeamCursor);
  } else if (nesne == kayit->viewport() && tur == QEvent::MouseButtonDblClick && sol) {
    if (const int blok = kayit_blogu(fare->position().toPoint()); blok >= 0)
      kayit_satirini_ac(blok);
  } else if (nesne == kayit->viewport() && tur == QEvent::MouseButtonRelease && sol &&
             !kayit->textCursor().hasSelection()) {
    if (const int blok = ozetin_ilk_hatasi(fare->position().toPoint()); blok >= 0)
      kayitta_goster(blok);
  }
  return QWidget::eventFilter(nesne, olay);
}

int AnaPencere::kayit_blogu(QPoint nokta) const {
  const QTextBlock blok = kayit->cursorForPosition(nokta).block();
  // The nearest line is found also below the last one: only a point on the line counts.
  const QRectF kutu = kayit->document()->documentLayout()->blockBoundingRect(blok).translated(
      0, -kayit->verticalScrollBar()->value());
  return kutu.contains(nokta) ? blok.blockNumber() : -1;
}

int AnaPencere::ozetin_ilk_hatasi(QPoint nokta) const {
  const int numara = kayit_blogu(nokta);
  if (numara < 0) return -1;
  const QTextBlock blok = kayit->document()->findBlockByNumber(numara);
  bool var = false;
  const int ilk = blok.blockFormat().property(KAYIT_ILK_HATA).toInt(&var);
  return var ? ilk : -1;
}

// A number beyond the end of the log is ignored. The scroll bar limits the value to its range, so
// a block too close to the end shows below the top row.
void AnaPencere::kayitta_goster(int blok) {
  const QTextBlock b = kayit->document()->findBlockByNumber(blok);
  if (!b.isValid()) return;
  // Cleared before scrolling; otherwise the next change of the log's range would send the view
  // back to the end.
  kayit_sonda_ = false;
  const QRectF kutu = kayit->document()->documentLayout()->blockBoundingRect(b);
  kayit->verticalScrollBar()->setValue(qRound(kutu.top()));
}

void AnaPencere::ilk_hatayi_goster() {
  if (ilk_hata_ >= 0) kayitta_goster(ilk_hata_);
}

void AnaPencere::adet_guncelle() {
  const int adet = liste->count();
  adet_etiketi->setText(QString("%1 öğe").arg(adet));
  const int no = ++sayim_no_;
  if (adet == 0) return;
  // Folders of thousands of files take a while to walk: a thread of its own does it, and a
  // count that a later change has made stale is dropped.
  AnaPencere* pencere = this;
  ++*sayan_;
  try {
    std::thread([ogeler = ogeler(), mod = secili_mod(), alt = alt_dahil->isChecked(),
                 posta = posta_, sayan = sayan_, pencere, no, adet] {
      std::size_t dosya = 0;
      bool sayildi = true;
      try {
        dosya = kaynaklari_bul(mod, ogeler, Secenekler{.alt_dahil = alt}).ciftler.size();
      } catch (...) {
        sayildi = false;  // the run will say why
      }
      --*sayan;
      if (!sayildi) return;
      posta->gonder([pencere, no, adet, dosya] {
        if (no == pencere->sayim_no_)
          pencere->adet_etiketi->setText(QString("%1 öğe · %2 dosya").arg(adet).arg(dosya));
      });
    }).detach();
  } catch (const std::system_error&) {
    --*sayan_;  // no thread to be had: the label keeps the entries alone
  }
}

void AnaPencere::ekle(const QString& yol) { ekle(QStringList{yol}); }

void AnaPencere::ekle(const QStringList& yollar) {
  // One pass over the list and one layout for the whole lot: thousands of files dropped at
  // once cost time in proportion to their number.
  QSet<QString> var;
  var.reserve(liste->count() + yollar.size());
  for (int i = 0; i < liste->count(); ++i) var.insert(liste->item(i)->text());
  QListWidgetItem* son = nullptr;
  liste->setUpdatesEnabled(false);
  for (const QString& yol : yollar) {
    if (yol.isEmpty()) continue;
    fs::path normal = std_yolu(yol).lexically_normal();
    // "a/b/" names the folder "a/b"; a root keeps its separator.
    if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
    const QString metin = qt_yolu(normal);
    if (var.contains(metin)) continue;
    var.insert(metin);
    son = new QListWidgetItem(metin, liste);
    son->setToolTip(metin);
  }
  liste->setUpdatesEnabled(true);
  if (!son) return;
  liste->scrollToItem(son);  // what was just added shows, also in a short list
  adet_guncelle();
}

void AnaPencere::acilis_ogeleri(const QStringList& yollar) {
  bool ilk = true;
  QStringList var;
  for (const QString& yol : yollar) {
    const QFileInfo bilgi(yol);
    if (!bilgi.exists()) {
      log("uyarı: '" + denetimsiz(yol.toStdString()) + "' bulunamadı; atlandı.");
      continue;
    }
    if (ilk) {
      const QString uzanti = bilgi.isDir() ? QString(".udf") : "." + bilgi.suffix().toLower();
      if (uzanti == ".docx")
        modu_sec("docx2udf");
      else if (uzanti == ".pdf")
        modu_sec("pdf2udf");
      else
        modu_sec("udf2pdf");
      ilk = false;
    }
    var << yol;
  }
  ekle(var);
}

void AnaPencere::klasor_ekle() { ekle(klasor_secici("Dönüştürülecek klasörü seçin")); }

void AnaPencere::dosya_ekle() {
  const QString uzanti = QString::fromStdString(secili_mod().kaynak);
  const QString buyuk = uzanti.toUpper();
  const QString suzgecler = buyuk.mid(1) + " dosyaları (*" + uzanti + ");;Tüm dosyalar (*)";
  ekle(dosya_secici(buyuk + " dosyalarını seçin", suzgecler));
}

void AnaPencere::secileni_sil() {
  std::vector<int> konumlar;
  for (const QModelIndex& i : liste->selectionModel()->selectedRows()) konumlar.push_back(i.row());
  // From the highest position down, so that the positions still to go stay valid.
  std::sort(konumlar.rbegin(), konumlar.rend());
  // takeItem detaches the entry and hands its ownership to the caller, so it has to be deleted
  // here.
  for (int konum : konumlar) delete liste->takeItem(konum);
  adet_guncelle();
}

// Rebuilds the paths from the visible texts, which are the only store of the entries. The result
// is an independent copy that later changes to the list do not affect.
std::vector<fs::path> AnaPencere::ogeler() const {
  std::vector<fs::path> sonuc;
  for (int i = 0; i < liste->count(); ++i) sonuc.push_back(std_yolu(liste->item(i)->text()));
  return sonuc;
}

}  // namespace donusum
