#include "program/komut_satiri.hpp"
#include "program/pdf_yazici_yukleyici.hpp"
#include "program/pencere.hpp"

int main(int argc, char** argv) {
  return donusum::komut_satiri(donusum::argumanlar(argc, argv), [&] {
    // Before the window: the PDF fonts join fontconfig's set-up, which the window's toolkit
    // reads too. A run on the command line registers them at its first PDF, once for all of
    // its threads, and every other run never pays for it.
    donusum::pdf_fontlarini_yukle();
    return donusum::pencere_ac(argc, argv);
  });
}
