#pragma once
#include <pango/pango.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Line breaking of plain left-to-right text over words shaped once per document. Legal text
// repeats its words; Pango shapes every occurrence again and finds the breaks with a whole
// layout. Here each distinct word (with the blank after it) is shaped once per font, by
// Pango's own shaper, and the lines are broken as PangoLayout breaks them: the same lines and
// the same glyphs, built as Pango's layout lines are. Text this cannot match (other scripts,
// tabs, marks, fallback fonts, a word wider than its line) is left to Pango.
namespace donusum {

// What a font of the document is asked for by.
struct FontKey {
  std::string family;
  int size;  // Pango units, absolute
  bool bold, italic;
  bool operator==(const FontKey&) const = default;
};

// A font of the document as Pango's itemizer would pick it for Latin text, or for text of
// digits and signs alone (which Pango gives no script).
struct WordFont {
  FontKey key;
  PangoFont* font = nullptr;
  PangoAnalysis analysis{};  // of such an item in this font, without extra attributes
  int space = 0;             // the advance of a blank on its own
  int common = -2;           // its twin for text without Latin letters, once asked for
  std::unordered_map<gunichar, bool> covers;
};

// One distinct word in one font, as Pango shapes it alone.
struct ShapedWord {
  std::vector<PangoGlyphInfo> glyphs;
  std::vector<int> clusters;  // bytes into the word
  int width = 0;
  // How much wider a blank grows when this word follows it (the font's kerning).
  int lead = 0;
  // Its characters are plain Latin text the font has, and the blank before it only kerns.
  bool usable = false;
};

// Looks words up by view, without a string made for each.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <typename T>
using TextMap = std::unordered_map<std::string, T, TextHash, std::equal_to<>>;

// The shaped words of one document and thread, bounded: it starts afresh when full.
class WordCache {
 public:
  // Up to `limit` words and pairs are kept: far more than a document's vocabulary.
  explicit WordCache(PangoContext* context, std::size_t limit = 1 << 16)
      : context_(context), limit_(limit) {}
  ~WordCache();
  WordCache(const WordCache&) = delete;
  WordCache& operator=(const WordCache&) = delete;

  // The font for a family, size (Pango units, absolute) and face; -1 where Pango would not
  // set Latin text in it alone.
  int font(const std::string& family, int size, bool bold, bool italic);
  // The same face for text without a Latin letter; -1 where Pango would not set it alone.
  int without_latin(int font);
  const WordFont& font_at(int i) const { return *fonts_[static_cast<std::size_t>(i)]; }
  // Starts afresh when full; called between uses, never while words are held.
  void make_room();
  PangoContext* context() const { return context_; }
  // Whether the font has the character, as the itemizer asks.
  bool covers(int font, gunichar c);
  const ShapedWord& word(int font, std::string_view text);
  // How much wider the character `before` grows when the word follows it in one run, the
  // word's glyphs unchanged; nothing where they change.
  std::optional<int> lead_after(int font, std::string_view before, std::string_view text);
  // Where Pango's rules let a line break inside a word (bytes from its start, not 0). Inside
  // a word they look at the word alone; after a blank, at the characters either side of it.
  const std::vector<std::uint32_t>& word_breaks(std::string_view word);
  // Whether a line may break after the blank in `before`, blank, `after`.
  bool breaks_after_blank(gunichar before, gunichar after);

 private:
  void shape(const WordFont& f, std::string_view text, PangoGlyphString* out);
  int probe(const FontKey& key, const char* sample, PangoScript script);

  PangoContext* context_;
  std::vector<std::pair<FontKey, int>> font_keys_;
  std::vector<std::unique_ptr<WordFont>> fonts_;
  std::vector<TextMap<ShapedWord>> words_;
  std::vector<TextMap<std::optional<int>>> leads_;
  TextMap<std::vector<std::uint32_t>> breaks_;
  std::unordered_map<std::uint64_t, bool> blank_breaks_;
  std::vector<PangoLogAttr> attrs_;
  std::size_t limit_;
  std::size_t count_ = 0;
  PangoGlyphString* scratch_ = nullptr;
};

// A run of the text in one font: what Pango makes one item of.
struct WordRun {
  std::size_t start, end;  // bytes
  int font;
};

// Bytes [start, end) of the text that are underlined. An underline is no item of its own:
// Pango cuts the lines' runs at its ends after breaking them, without shaping them again.
struct Underline {
  std::size_t start, end;
};

// A line broken from the text; `line` holds Pango glyph items (as a layout line's runs) and is
// owned by the WordLines that made it. Only Pango's renderer may be given it, never the
// layout functions.
struct WordLine {
  PangoLayoutLine* line;
  std::size_t start, length;  // bytes into the text
  int width;                  // Pango units, the final blank of a wrapped line dropped
};

// The lines of one call, owning their glyph items.
class WordLines {
 public:
  WordLines() = default;
  WordLines(const WordLines&) = delete;
  WordLines& operator=(const WordLines&) = delete;
  ~WordLines();
  std::vector<WordLine> lines;
  // Lines with underlined runs are drawn by Pango's renderer, which takes the text (and
  // nothing else) from the line's layout: a layout holding the same text, never laid out.
  PangoLayout* text_holder = nullptr;
};

// The widths and offsets a layout gives its lines (Pango units): the first line of the
// layout, then the others.
struct LineBoxes {
  int first_width, first_x;
  int width, x;
};

// Breaks text[from, end) into lines as a PangoLayout with WORD_CHAR wrapping and these boxes
// would, `runs` covering exactly that range, and keeps the lines that end before `keep_before`
// (all of them when it is `end`). Returns nothing where the text needs Pango: a character
// outside plain Latin text or a font's cover, a break inside a word, a word wider than its
// line. `text` must stay alive as long as the lines.
std::unique_ptr<WordLines> break_words(WordCache& cache, std::string_view text, std::size_t from,
                                       std::size_t end, std::size_t keep_before,
                                       const std::vector<WordRun>& runs,
                                       const std::vector<Underline>& underlines,
                                       const LineBoxes& boxes);

}  // namespace donusum
