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
    "Kipten sonra her yerde (\"--\" ile seçenekler biter):\n"
    "  --metin   pdf2udf: PDF'in metnini düzenlenebilir paragraflar olarak aktarır (sayfa\n"
    "            görünümü değişebilir; taranmış sayfalar resim olarak kalır)\n"
    "\n"
    "Çıktılar her klasörün içinde (bir dosya için bulunduğu klasörde) açılan PDF DOSYALAR,\n"
    "WORD DOSYALAR ya da UDF DOSYALAR klasörüne, alt klasör düzeni korunarak yazılır; var\n"
    "olan hedefler atlanır. Kayıt satırları standart çıktıya, atlanan argümanların uyarıları\n"
    "standart hataya yazılır. Argümansız çalıştırılınca pencere açılır.\n"
    "\n"
    "Örnekler:\n"
    "  dorvelin udf2pdf ~/Belgeler/Davalar\n"
    "  dorvelin docx2udf dilekce.docx Ekler\n"
    "  dorvelin pdf2udf --metin dilekce.pdf\n"
    "\n"
    "  -h, --help   bu yardımı gösterir\n"
    "  --version    sürümü gösterir\n";

// The program's arguments after its name, as UTF-8 texts (wide on Windows, bytes elsewhere).
std::vector<std::string> argumanlar(int argc, char** argv);

// The command-line entry: a mode with files and folders runs a batch (a missing path or a
// file of another extension gets a warning on standard error and is passed over), no
// arguments call `pencere_ac`, --help, -h and --version print what they say, anything else
// is a usage error: its reason and the usage line on standard error. Returns the exit
// status: `pencere_ac`'s; 0 for a run in which no file failed, 1 when one did or the run
// could not be done, 2 for a usage error.
int komut_satiri(const std::vector<std::string>& argumanlar,
                 const std::function<int()>& pencere_ac);

}  // namespace donusum
