#pragma once
#include <functional>
#include <string>
#include <vector>

namespace donusum {

inline constexpr const char* KULLANIM =
    "Kullanım: dorvelin udf2pdf|udf2docx|docx2udf|pdf2udf [seçenekler] <klasör|dosya>...";

// What `dorvelin --help` prints after the usage line.
inline constexpr const char* YARDIM =
    "\n"
    "Kipten sonra klasörler ve dosyalar verilir; klasörlerin alt klasörleri de taranır.\n"
    "  udf2pdf   UDF belgelerini (.udf) PDF'ye çevirir\n"
    "  udf2docx  UDF belgelerini (.udf) Word belgesine (.docx) çevirir\n"
    "  docx2udf  Word belgelerini (.docx) UDF'ye çevirir\n"
    "  pdf2udf   PDF belgelerini (.pdf) UDF'ye çevirir\n"
    "\n"
    "Seçenekler, kipten sonra her yerde (\"--\" ile seçenekler biter):\n"
    "  --uzerine-yaz      var olan hedef dosyaların üzerine yazar (yoksa atlanır)\n"
    "  --yanina           her çıktıyı kaynak dosyanın yanına kaydeder\n"
    "  --alt-klasorsuz    klasörlerin yalnız kendi dosyalarını alır, alt klasörleri taramaz\n"
    "  -o, --cikti KLASÖR bütün çıktıları bu klasöre, kaynakların seçilen klasör altındaki\n"
    "                     düzeniyle yazar (yoksa açılır)\n"
    "  -j, --is N         aynı anda en çok N dosya dönüştürür (N ≥ 1)\n"
    "  -q, --sessiz       yalnız hata satırlarını ve özeti yazar\n"
    "  --metin            pdf2udf: PDF'in metnini düzenlenebilir paragraflar olarak aktarır\n"
    "                     (sayfa görünümü değişebilir; taranmış sayfalar resim olarak kalır)\n"
    "\n"
    "Çıktılar, -o verilmedikçe, her klasörün içinde (bir dosya için bulunduğu klasörde) açılan\n"
    "PDF DOSYALAR, WORD DOSYALAR ya da UDF DOSYALAR klasörüne, alt klasör düzeni korunarak\n"
    "yazılır; var olan hedefler atlanır. Bu klasörler sonraki çalışmalarda taranmaz (ancak\n"
    "doğrudan seçilirse taranır). Kayıt satırları standart çıktıya; atlanan argümanların ve\n"
    "klasörlerin uyarıları standart hataya yazılır. Argümansız çalıştırılınca pencere açılır;\n"
    "kipsiz verilen dosyalar ve klasörler pencerenin listesine eklenir.\n"
    "\n"
    "Ctrl-C, SIGTERM ya da SIGHUP çalışmayı hemen durdurur: yarım kalan dosyalar ve geçici\n"
    "dosyalar silinir, kayıt \"⛔ İptal edildi.\" ve özetle biter.\n"
    "\n"
    "Çıkış durumu: 0 hiçbir dosya dönüştürülemeden kalmadıysa (dönüştürüldü, atlandı ya da\n"
    "dosya yok), 1 en az bir dosya dönüştürülemediyse, 2 kullanım hatasında, 128 + sinyal\n"
    "numarası kesilince (Ctrl-C: 130, SIGTERM: 143, SIGHUP: 129).\n"
    "\n"
    "Örnekler:\n"
    "  dorvelin udf2pdf ~/Belgeler/Davalar\n"
    "  dorvelin docx2udf dilekce.docx Ekler\n"
    "  dorvelin udf2pdf -o ~/PDF --uzerine-yaz Davalar\n"
    "  dorvelin pdf2udf --metin dilekce.pdf\n"
    "\n"
    "  --ac DOSYA.udf  UDF'yi önbellekte PDF'ye çevirip masaüstünün PDF programıyla açar\n"
    "  -h, --help   bu yardımı gösterir\n"
    "  --version    sürümü gösterir\n";

// The program's arguments after its name, as UTF-8 texts (wide on Windows, bytes elsewhere).
std::vector<std::string> argumanlar(int argc, char** argv);

// The command-line entry: a mode with files and folders runs a batch (a missing path or a
// file of another extension gets a warning on standard error and is passed over), no
// arguments, or an existing file or folder first, call `pencere_ac` (the window takes the
// paths from the arguments), --help, -h and --version print what they say, anything else
// is a usage error: its reason and the usage line on standard error. Returns the exit
// status: `pencere_ac`'s; 0 for a run in which no file failed, 1 when one did or the run
// could not be done, 2 for a usage error.
int komut_satiri(const std::vector<std::string>& argumanlar,
                 const std::function<int()>& pencere_ac);

}  // namespace donusum
