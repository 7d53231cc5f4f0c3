/*
 * Hands the arguments to `komut_satiri`, with opening the window as a callback.
 */
#include "core/komut_satiri.hpp"
#include "gui/arayuz.hpp"

int main(int argc, char** argv) {
  return donusum::komut_satiri(donusum::argumanlar(argc, argv),
                               [&] { donusum::arayuz(argc, argv); });
}
