// Opens the window in one of the states that the screenshot script pictures, over a sample
// folder of court files and with the tests' converters, and prints "hazır" once it is there.
//   pencere_ornegi DURUM KLASÖR
// DURUM: bos (as it opens), liste (files listed), calisiyor (the third of five files under
// way), hatali (a run over with one failed file), durdu (a run stopped at its second file),
// surukle (files dragged over the list), odak (files listed, the keyboard's focus on
// "Dönüştür"),
// secici (the file picker open), uzerine (the question before replacing two targets), kapat
// (the question on closing during a run), kayit (a run of many files with failures, the log
// made taller). KLASÖR: an empty folder for the sample files.
//   pencere_ornegi olc KLASÖR
// measures a stop: UDF → PDF with the program's own converter in worker processes over large
// documents, stopped while they convert; prints how long the stop took and what was left.
#include <QApplication>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/model.hpp"
#include "gui/ana_pencere.hpp"
#include "gui/tema.hpp"
#include "program/alt_surec.hpp"
#include "program/modlar.hpp"
#include "program/pencere.hpp"
#include "tests/gui/deneme_modlari.hpp"
#include "udf/udf_yaz.hpp"

namespace fs = std::filesystem;
using namespace donusum;

namespace {

void yaz(const fs::path& yol) {
  fs::create_directories(yol.parent_path());
  std::ofstream(yol) << "x";
}

void hazir() {
  std::puts("hazır");
  std::fflush(stdout);
}

// Large petitions: 60,000 paragraphs, some two thousand pages each.
int durdurmayi_olc(const fs::path& klasor) {
  Document belge;
  for (int i = 0; i < 60000; ++i)
    belge.blocks.push_back(
        make_paragraph({make_segment("Madde " + std::to_string(i) +
                                     ": Davacı vekili, müvekkilinin alacağının tahsili için icra "
                                     "takibine girişildiğini beyan etmiştir.")}));
  fs::create_directories(klasor / "girdi");
  for (int i = 0; i < 4; ++i)
    udf_yaz(belge, klasor / "girdi" / ("buyuk-" + std::to_string(i) + ".udf"));
  std::vector<Mod> modlar = MODLAR();
  modlar.front() = surecli_mod(modlar.front());
  AnaPencere pencere(modlar);
  pencere.surucu = pencere_surucusu;
  pencere.ekle(qt_yolu(klasor / "girdi"));
  pencere.calistir();
  if (!QTest::qWaitFor([&] { return pencere.durum_etiketi->text().contains(" · sayfa "); }, 60000))
    return 1;
  std::printf("durum: %s\n", pencere.durum_etiketi->text().toStdString().c_str());
  const auto bas = std::chrono::steady_clock::now();
  pencere.iptal_et();
  if (!QTest::qWaitFor([&] { return !pencere.calisiyor(); }, 60000)) return 1;
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - bas)
          .count();
  int kalan = 0;
  std::error_code e;
  for (const auto& g : fs::recursive_directory_iterator(klasor / "girdi", e))
    kalan += g.is_regular_file() && g.path().extension() != ".udf";
  std::printf("durma: %lld ms, kalan dosya: %d, son satır: %s\n", static_cast<long long>(ms), kalan,
              pencere.kayit->toPlainText().split('\n').back().toStdString().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == ALT_SUREC_ARGUMANI)
    return alt_surec_komutu(std::vector<std::string>(argv + 1, argv + argc),
                            [](const std::string& anahtar) { return surec_modu_bul(anahtar); });
  if (argc != 3) {
    std::fputs(
        "kullanım: pencere_ornegi bos|liste|calisiyor|hatali|durdu|surukle|odak|secici|"
        "uzerine|kapat|kayit|olc KLASÖR\n",
        stderr);
    return 2;
  }
  const std::string durum = argv[1];
  const fs::path kok = fs::path(argv[2]) / "Belgeler" / "Mahkeme Dosyaları";
  const fs::path esas = kok / "Ankara 3. Asliye Hukuk Mahkemesi" / "2024-118 Esas";
  const fs::path diger = kok / "Ankara 3. Asliye Hukuk Mahkemesi" / "2024-119 Esas";
  const char* adlar[] = {"dava-dilekcesi.udf", "bilirkisi-raporu.udf", "ara-karar.udf",
                         "durusma-tutanagi.udf", "tebligat.udf"};
  for (const char* ad : adlar) yaz(esas / ad);
  yaz(diger / "bilirkisi-raporu.udf");
  yaz(kok / "İstanbul 7. İş Mahkemesi" / "2023-2210 Esas" / "bozuk-tutanak.udf");
  yaz(kok / "İstanbul 7. İş Mahkemesi" / "2023-2210 Esas" / "karar.udf");

  QApplication uygulama(argc, argv);
  tema_hazirla();
  if (durum == "olc") return durdurmayi_olc(fs::path(argv[2]));
  auto kapi = std::make_shared<test::Kapi>();
  AnaPencere pencere(test::deneme_modlari(kapi));
  // ORNEK_PANEL=40: a panel of that many device pixels along the screen's bottom, as a
  // desktop's taskbar takes it from the free area.
  std::unique_ptr<QWidget> serit;
  if (const int panel = qEnvironmentVariableIntValue("ORNEK_PANEL"); panel > 0) {
    const QScreen* ekran = QGuiApplication::primaryScreen();
    QRect serbest = ekran->availableGeometry();
    const int boy = static_cast<int>(std::ceil(panel / ekran->devicePixelRatio()));
    serbest.setHeight(serbest.height() - boy);
    serit = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
    serit->setStyleSheet("background:#2b3440;");
    serit->setGeometry(serbest.x(), serbest.bottom() + 1, serbest.width(), boy);
    serit->show();
    pencere.ekrana_yerles(serbest);
  }
  pencere.show();
  if (!QTest::qWaitForWindowExposed(&pencere)) return 1;

  auto dosyalari_ekle = [&] {
    pencere.ekle(qt_yolu(esas));
    pencere.ekle(qt_yolu(esas / "bilirkisi-raporu.udf"));
    pencere.ekle(qt_yolu(diger / "bilirkisi-raporu.udf"));
  };
  std::unique_ptr<QMimeData> tasinan;
  if (durum == "liste") {
    dosyalari_ekle();
  } else if (durum == "calisiyor") {
    dosyalari_ekle();
    pencere.alt_dahil->setChecked(false);
    kapi->tutulacak = 3;
    pencere.calistir();
    if (!QTest::qWaitFor([&] { return kapi->bekliyor(); }, 5000)) return 1;
    QTest::qWait(200);
    // The tests' converter tells no pages: as a PDF writer on its third of 18.
    pencere.sayfa_ilerlemesi(3, 18);
  } else if (durum == "kapat") {
    dosyalari_ekle();
    kapi->tutulacak = 2;
    pencere.calistir();
    if (!QTest::qWaitFor([&] { return kapi->bekliyor(); }, 5000)) return 1;
    QTimer::singleShot(300, hazir);
    pencere.close();
    kapi->birak();
    return 0;
  } else if (durum == "uzerine") {
    dosyalari_ekle();
    for (const char* ad : {"dava-dilekcesi.pdf", "ara-karar.pdf"}) yaz(esas / "PDF DOSYALAR" / ad);
    pencere.uzerine->setChecked(true);
    pencere.alt_dahil->setChecked(false);
    QTimer::singleShot(300, hazir);
    pencere.calistir();
    return 0;
  } else if (durum == "kayit") {
    // A day's batch: forty files, five of them broken.
    const fs::path gun = kok / "Günlük";
    for (int i = 1; i <= 40; ++i)
      yaz(gun / ((i % 8 == 3 ? "bozuk-ek-" : "dilekce-") + std::to_string(i) + ".udf"));
    pencere.ekle(qt_yolu(gun));
    pencere.calistir();
    if (!QTest::qWaitFor([&] { return !pencere.calisiyor(); }, 5000)) return 1;
    const QList<int> boylar = pencere.bolucu->sizes();
    const int pay = boylar[0] - pencere.bolucu->widget(0)->minimumSizeHint().height();
    pencere.bolucu->setSizes({boylar[0] - pay, boylar[1] + pay});
  } else if (durum == "durdu") {
    dosyalari_ekle();
    // One worker: the files after the second are not yet under way, and are left.
    pencere.surucu = [](const Mod& m, const std::vector<fs::path>& o, const Secenekler& se,
                        const LogFn& l, const IlerlemeFn& il, const SayfaFn& sayfa) {
      Secenekler tek = se;
      tek.isci = 1;
      return toplu_donustur(m, o, tek, l, il, {}, sayfa);
    };
    kapi->tutulacak = 2;
    pencere.calistir();
    if (!QTest::qWaitFor([&] { return kapi->bekliyor(); }, 5000)) return 1;
    pencere.iptal_et();
    kapi->birak();
    if (!QTest::qWaitFor([&] { return !pencere.calisiyor(); }, 5000)) return 1;
  } else if (durum == "hatali") {
    dosyalari_ekle();
    pencere.ekle(qt_yolu(kok / "İstanbul 7. İş Mahkemesi"));
    pencere.calistir();
    if (!QTest::qWaitFor([&] { return !pencere.calisiyor(); }, 5000)) return 1;
  } else if (durum == "surukle") {
    tasinan = std::make_unique<QMimeData>();
    tasinan->setUrls({QUrl::fromLocalFile(qt_yolu(esas)),
                      QUrl::fromLocalFile(qt_yolu(diger / "bilirkisi-raporu.udf"))});
    // As the window system delivers a drag from the file manager: to the window, at a point
    // over the list.
    QWidget* liste = pencere.liste;
    const QPoint nokta = liste->mapTo(&pencere, liste->rect().center());
    QDragEnterEvent giris(nokta, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, tasinan.get(),
                          Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pencere.windowHandle(), &giris);
    QDragMoveEvent hareket(nokta, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, tasinan.get(),
                           Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pencere.windowHandle(), &hareket);
  } else if (durum == "odak") {
    dosyalari_ekle();
    pencere.activateWindow();
    if (!QTest::qWaitForWindowActive(&pencere)) return 1;
    // As Tab from the option above would bring it there.
    pencere.yanina->setFocus(Qt::TabFocusReason);
    QTest::keyClick(pencere.yanina, Qt::Key_Tab);
  } else if (durum == "secici") {
    QTimer::singleShot(300, hazir);
    pencere.dosya_ekle();
    return 0;
  } else if (durum == "pdf") {
    pencere.modu_sec("pdf2udf");
    pencere.metin_aktar->setChecked(true);
  } else if (durum != "bos") {
    std::fprintf(stderr, "bilinmeyen durum: %s\n", durum.c_str());
    return 2;
  }
  QTimer::singleShot(300, hazir);
  const int sonuc = uygulama.exec();
  kapi->birak();
  return sonuc;
}
