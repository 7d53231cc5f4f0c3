#pragma once
#include <functional>
#include <string>
#include <vector>

namespace donusum {

inline constexpr const char* KULLANIM =
    "Kullanım: dorvelin [udf2pdf|udf2docx|docx2udf|pdf2udf] <klasör>";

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
    "standart hataya yazılır. Argümansız çalıştırılınca pencere açılır; kipsiz verilen\n"
    "dosyalar ve klasörler pencerenin listesine eklenir.\n"
    "\n"
    "Örnekler:\n"
    "  dorvelin udf2pdf ~/Belgeler/Davalar\n"
    "  dorvelin docx2udf dilekce.docx Ekler\n"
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
// prints the usage line. Returns the exit status: `pencere_ac`'s, else 0.
int komut_satiri(const std::vector<std::string>& argumanlar,
                 const std::function<int()>& pencere_ac);

}  // namespace donusum
