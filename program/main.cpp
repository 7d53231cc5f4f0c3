#include "gui/arayuz.hpp"
#include "pdf_out/fontlar.hpp"
#include "program/komut_satiri.hpp"
#include "program/modlar.hpp"

int main(int argc, char** argv) {
  // Before any thread or window: the PDF fonts join fontconfig's set-up, which the window's
  // toolkit reads too.
  donusum::_fontlari_yukle();
  return donusum::komut_satiri(donusum::argumanlar(argc, argv),
                               [&] { donusum::arayuz(argc, argv, donusum::MODLAR()); });
}
