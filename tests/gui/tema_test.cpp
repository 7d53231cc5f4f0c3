/*
 * Checks that the log's signs have real glyphs in the program's typefaces, and that the message
 * box, the log's menu and both pickers show Turkish texts. The text check opens each of these from
 * a real window, gathers the texts it shows into a list, filters that list against known English
 * texts and expects nothing left. An expected Turkish text is looked for as well, because an empty
 * list would pass the filter too.
 */
#include "gui/tema.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGlyphRun>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTextLayout>
#include <QTimer>
#include <QTreeView>

#include "gui/ana_pencere.hpp"
#include "tests/gui/deneme_modlari.hpp"
#include "tests/gui/yardimci.hpp"

namespace donusum {
namespace {
using ::testing::Contains;
using ::testing::IsEmpty;

// The log's marks are drawn from a face that has them, not as an empty box.
TEST(YaziTipi, LogIsaretleriniBirYuzBulur) {
  for (const Yuz yuz : {Yuz::Sabit, Yuz::Normal, Yuz::YariKalin}) {
    for (const char* isaret : {"✔", "⚠", "⛔", "→", "●", "↗"}) {
      SCOPED_TRACE(isaret);
      QTextLayout dizgi(QString::fromUtf8(isaret), yazi_tipi(yuz, 8));
      // The layout holds no glyphs until a line has been made between beginLayout and endLayout.
      dizgi.beginLayout();
      dizgi.createLine();
      dizgi.endLayout();
      const QList<QGlyphRun> parcalar = dizgi.glyphRuns();
      ASSERT_FALSE(parcalar.isEmpty());
      // Each run comes from a single font, so a sign taken from a fallback font is checked in that
      // font; glyph index 0 is what a font draws for a character it lacks.
      for (const QGlyphRun& parca : parcalar)
        for (const quint32 glif : parca.glyphIndexes())
          EXPECT_NE(glif, 0u) << parca.rawFont().familyName().toStdString();
    }
  }
}

// The texts a window shows: labels, buttons and their tooltips, list choices, column heads.
QStringList gorunen_metinler(QWidget* w) {
  QStringList metinler;
  for (QLabel* e : w->findChildren<QLabel*>()) metinler << e->text();
  for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
    metinler << b->text() << b->toolTip();
  for (QComboBox* k : w->findChildren<QComboBox*>())
    for (int i = 0; i < k->count(); ++i) metinler << k->itemText(i);
  for (QTreeView* a : w->findChildren<QTreeView*>()) {
    const QAbstractItemModel* m = a->header()->model();
    // A view without a model has no column heads, hence the check of m.
    for (int i = 0; m && i < m->columnCount(); ++i)
      metinler << m->headerData(i, Qt::Horizontal).toString();
  }
  metinler.removeAll(QString());
  return metinler;
}

// Qt's English texts of message boxes and pickers, which must not show.
const QStringList INGILIZCE = {"OK",
                               "&OK",
                               "Cancel",
                               "&Cancel",
                               "Open",
                               "&Open",
                               "Choose",
                               "&Choose",
                               "Look in:",
                               "File &name:",
                               "Files of type:",
                               "Directory:",
                               "Name",
                               "Size",
                               "Type",
                               "Kind",
                               "Date Modified",
                               "Back",
                               "Forward",
                               "Parent Directory",
                               "Create New Folder",
                               "List View",
                               "Detail View",
                               "My Computer",
                               "Computer",
                               "&Copy",
                               "Select All",
                               "Copy &Link Location"};

// Compares whole texts, mnemonic mark included, so "Cancel" and "&Cancel" need entries of their
// own; from "Tamam" and "Cancel" only "Cancel" comes back.
QStringList ingilizceler(const QStringList& metinler) {
  QStringList sonuc;
  for (const QString& m : metinler)
    if (INGILIZCE.contains(m)) sonuc << m;
  return sonuc;
}

// The window's own message box, the log's menu and both pickers, opened as the user opens them.
TEST(QtMetinleri, KutuVeSecicilerTurkce) {
  AnaPencere p(test::deneme_modlari(std::make_shared<test::Kapi>()));
  p.show();
  p.calistir();  // empty list: the message box
  // The call above returns while the box is still open, so it can be read here directly; it is
  // found only as a descendant of the window.
  auto* kutu = p.findChild<QMessageBox*>();
  ASSERT_NE(kutu, nullptr);
  const QStringList kutu_metinleri = gorunen_metinler(kutu);
  EXPECT_THAT(ingilizceler(kutu_metinleri), IsEmpty());
  EXPECT_THAT(kutu_metinleri, Contains("Tamam"));
  EXPECT_EQ(kutu->windowTitle(), "Dosya seçilmedi");
  kutu->accept();

  // The menu of the log.
  const std::unique_ptr<QMenu> menu(p.kayit->createStandardContextMenu());
  QStringList menu_metinleri;
  // An action's text may carry its shortcut after a tab: "&Kopyala\tCtrl+C" is cut to "&Kopyala".
  for (const QAction* eylem : menu->actions())
    if (!eylem->isSeparator()) menu_metinleri << eylem->text().section('\t', 0, 0);
  EXPECT_THAT(ingilizceler(menu_metinleri), IsEmpty());
  EXPECT_THAT(menu_metinleri, Contains("&Kopyala"));

  for (const bool klasor : {false, true}) {
    SCOPED_TRACE(klasor ? "klasör" : "dosya");
    QStringList metinler;
    // The picker blocks in its own event loop at the call below, so the reading is queued first
    // and runs inside that loop; reject() then ends it and lets the call return with nothing
    // chosen.
    QTimer::singleShot(0, [&] {
      auto* secici = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(secici, nullptr);
      QApplication::processEvents();
      metinler = gorunen_metinler(secici) << secici->windowTitle();
      secici->reject();
    });
    klasor ? p.klasor_ekle() : p.dosya_ekle();
    // The folder picker is told by its window title, the file picker by its name filter.
    EXPECT_THAT(metinler,
                Contains(klasor ? "Dönüştürülecek klasörü seçin" : "UDF dosyaları (*.udf)"));
    EXPECT_THAT(ingilizceler(metinler), IsEmpty()) << metinler.join(" | ").toStdString();
    EXPECT_THAT(metinler, Contains("İptal"));
    EXPECT_EQ(p.liste->count(), 0);
  }
}

}  // namespace
}  // namespace donusum
