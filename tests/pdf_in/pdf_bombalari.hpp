#pragma once
// Small PDFs that ask a reader for far more time or memory than their size suggests, and the
// ordinary PDF beside them. Never render jpx_bombasi_pdf or jbig2_bombasi_pdf in the test
// process: only in a child under a memory limit and a timeout.
#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/pdf_in/pdf_ornekleri.hpp"

namespace donusum::test {

// `v` as 2 and as 4 big-endian bytes.
inline std::string be16(std::uint32_t v) {
  return {static_cast<char>(v >> 8 & 0xFF), static_cast<char>(v & 0xFF)};
}

inline std::string be32(std::uint32_t v) { return be16(v >> 16) + be16(v & 0xFFFF); }

// A stream object of `veri` under `sozluk` (the entries besides /Length).
inline std::string akis_nesnesi(const std::string& sozluk, const std::string& veri) {
  return "<< " + sozluk + " /Length " + std::to_string(veri.size()) + " >>\nstream\n" + veri +
         "\nendstream";
}

// One page of `genislik` × `yukseklik` points drawn by `icerik`, with `kaynaklar` as its
// resource dictionary's entries; `ekler` are the objects from 5 on.
inline std::string tek_sayfali_pdf(double genislik, double yukseklik, const std::string& icerik,
                                   const std::string& kaynaklar = "",
                                   const std::vector<std::string>& ekler = {}) {
  std::vector<std::string> nesneler = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::to_string(genislik) + " " +
          std::to_string(yukseklik) + "] /Resources << " + kaynaklar + " >> /Contents 4 0 R >>",
      akis_nesnesi("", icerik)};
  nesneler.insert(nesneler.end(), ekler.begin(), ekler.end());
  return elle_pdf(nesneler);
}

// One page of `genislik` × `yukseklik` points showing the image XObject `resim` over it.
inline std::string resimli_sayfa_pdf(const std::string& resim, double genislik = 200,
                                     double yukseklik = 200) {
  const std::string g = std::to_string(genislik), y = std::to_string(yukseklik);
  return tek_sayfali_pdf(genislik, yukseklik, "q " + g + " 0 0 " + y + " 0 0 cm /Im0 Do Q",
                         "/XObject << /Im0 5 0 R >>", {resim});
}

// (a) About 1 KB: a JPEG 2000 image that its dictionary calls 10 × 10 pixels while its
// codestream declares one tile of `kenar` × `kenar` grey pixels, all of whose packets are
// empty. openjpeg takes about 350 MB for the code blocks of the default 60000, then asks for
// the tile at the codestream's size (4 bytes a sample: 14.4 GB) before decoding anything.
inline std::string jpx_bombasi_pdf(std::uint32_t kenar = 60000) {
  constexpr int SEVIYE = 5;      // wavelet levels
  std::string j2k = "\xFF\x4F";  // SOC
  // SIZ: no profile, the image and its one tile at the origin, one 8-bit unsigned component.
  j2k += "\xFF\x51" + be16(41) + be16(0) + be32(kenar) + be32(kenar) + be32(0) + be32(0) +
         be32(kenar) + be32(kenar) + be32(0) + be32(0) + be16(1) + "\x07\x01\x01";
  // COD: default precincts, LRCP, one layer, no colour transform, 64 × 64 code blocks, 5-3.
  j2k += "\xFF\x52" + be16(12) + std::string("\x00\x00", 2) + be16(1) +
         std::string("\x00\x05\x04\x04\x00\x01", 6);
  // QCD: no quantisation, two guard bits, an exponent for each subband.
  j2k += "\xFF\x5C" + be16(3 + 3 * SEVIYE + 1) + "\x40" + std::string(3 * SEVIYE + 1, '\x48');
  // One tile-part running to EOC, of empty packets.
  j2k += "\xFF\x90" + be16(10) + be16(0) + be32(0) + std::string("\x00\x01", 2);
  j2k += "\xFF\x93" + std::string(64, '\0') + "\xFF\xD9";
  return resimli_sayfa_pdf(
      akis_nesnesi("/Type /XObject /Subtype /Image /Width 10 /Height 10 /ColorSpace /DeviceGray "
                   "/BitsPerComponent 8 /Filter /JPXDecode",
                   j2k));
}

// A JBIG2 segment header: number, type, no referred segment, page 1, data length.
inline std::string jbig2_segmenti(std::uint32_t no, int tur, const std::string& veri) {
  return be32(no) + static_cast<char>(tur) + std::string("\x00\x01", 2) + be32(veri.size()) + veri;
}

// (b) Under 1 KB: a JBIG2 image that its dictionary calls 10 × 10 pixels while its page and
// its one generic region are `kenar` × `kenar`. Poppler decodes the whole region bit by bit
// through the arithmetic decoder in one call that no time bound interrupts (the data runs out
// at once; the decoder goes on reading 0xFF), holding two bitmaps of kenar² / 8 bytes: for
// the default 60000 about 30 s and 890 MB, for 20000 about 3 s and 100 MB.
inline std::string jbig2_bombasi_pdf(std::uint32_t kenar = 60000) {
  const std::string sayfa =
      be32(kenar) + be32(kenar) + be32(0) + be32(0) + std::string("\x00\x00\x00", 3);
  // Region info (its size, at the origin, OR), template 0 by arithmetic coding, the nominal
  // adaptive pixels, a few bytes of coded data.
  const std::string bolge = be32(kenar) + be32(kenar) + be32(0) + be32(0) +
                            std::string("\x00\x00\x03\xFF\xFD\xFF\x02\xFE\xFE\xFE", 10) +
                            std::string(16, '\x55');
  const std::string akis =
      jbig2_segmenti(0, 48, sayfa) + jbig2_segmenti(1, 38, bolge) + jbig2_segmenti(2, 49, "");
  return resimli_sayfa_pdf(
      akis_nesnesi("/Type /XObject /Subtype /Image /Width 10 /Height 10 /ColorSpace /DeviceGray "
                   "/BitsPerComponent 1 /Filter /JBIG2Decode",
                   akis));
}

// `veri` compressed as a zlib stream (for /FlateDecode).
inline std::string flate(const std::string& veri) {
  uLongf boy = compressBound(static_cast<uLong>(veri.size()));
  std::string cikti(boy, '\0');
  if (compress2(reinterpret_cast<Bytef*>(cikti.data()), &boy,
                reinterpret_cast<const Bytef*>(veri.data()), static_cast<uLong>(veri.size()),
                Z_BEST_COMPRESSION) != Z_OK)
    throw std::runtime_error("compress2");
  cikti.resize(boy);
  return cikti;
}

// (c) A few hundred KB: `sayfa_sayisi` pages that all show ONE Flate content stream of about
// `mb` MB of operators: strokes across the page, so that each page takes Splash minutes to
// draw (about 3 s a MB) while reading its (absent) text takes a few seconds.
inline std::string ortak_akisli_pdf(int sayfa_sayisi = 10, int mb = 100) {
  const std::string satir = "0 0 m 300 300 l S\n";
  std::string islecler;
  islecler.reserve(static_cast<std::size_t>(mb) << 20);
  while (islecler.size() + satir.size() <= static_cast<std::size_t>(mb) << 20) islecler += satir;
  std::string kidler;
  std::vector<std::string> nesneler = {"<< /Type /Catalog /Pages 2 0 R >>", "",
                                       akis_nesnesi("/Filter /FlateDecode", flate(islecler))};
  for (int i = 0; i < sayfa_sayisi; ++i) {
    kidler += std::to_string(nesneler.size() + 1) + " 0 R ";
    nesneler.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Contents 3 0 R >>");
  }
  nesneler[1] =
      "<< /Type /Pages /Kids [" + kidler + "] /Count " + std::to_string(sayfa_sayisi) + " >>";
  return elle_pdf(nesneler);
}

// (d) A page of 0.5 × 0.5 pt (under a pixel at any scale up to 1.6) with no text: it can be
// neither rendered nor read.
inline std::string okunamaz_sayfali_pdf() {
  return tek_sayfali_pdf(0.5, 0.5, "0 0 0.25 0.25 re f");
}

// (e) One 400 × 21000 pt page (640 × 33600 px at 1.6 pixels per point) with a grey band at
// its top and its bottom.
inline std::string uzun_sayfali_pdf(double genislik = 400, double yukseklik = 21000) {
  const std::string g = std::to_string(genislik);
  return tek_sayfali_pdf(
      genislik, yukseklik,
      "0.5 g 0 0 " + g + " 100 re f 0 " + std::to_string(yukseklik - 100) + " " + g + " 100 re f");
}

// (f) An ordinary one-page A4 PDF of a few lines of text, written by cairo.
inline std::string kucuk_metin_pdf() {
  return ornek_pdf_baytlari({{595.28,
                              841.89,
                              {{72, 100, "Dilekçe", 16, true},
                               {72, 140, "Davacı: Ayşe Öztürk"},
                               {72, 160, "Konu: Şirket ortaklığından çıkma"}}}});
}

}  // namespace donusum::test
