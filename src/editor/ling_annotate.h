// Linking tokens and phrases of a text to annotation entries, and finding
// the recording stretch a time anchor points to, without a window. The
// editor window's "Annotate w elements", "Auto. assign phr + annotation" and
// "Play audio snippet" call these (uniteditor_lingtools.cpp,
// uniteditor_phrases.cpp).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "lz_doctext.h"

namespace gs::ling {

// Annotation entries found by their display text without regard to case;
// the first entry of a text wins, as a list search would find it.
class AnnotationLookup {
 public:
  void Add(const std::string& DisplayText, const std::string& Identifier);
  // "#" + the identifier of the entry whose display text is Text; empty
  // when Text is empty or no entry has it.
  std::string Reference(const std::string& Text) const;
  // The identifier of the entry whose case-folded display text (UTF-8) is
  // Folded; null when none has it.
  const std::string* FindFolded(std::string_view Folded) const;
  // The length in bytes of the longest case-folded display text.
  size_t LongestFolded() const { return longest_; }

 private:
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view Text) const { return std::hash<std::string_view>{}(Text); }
  };
  std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> ids_;
  size_t longest_ = 0;
};

// Appends Text case-folded as the lookup folds display texts (UTF-8);
// false, with nothing appended, when Text is not valid UTF-8 (its folded
// form could then depend on the text around it).
bool AppendFolded(std::string_view Text, std::string& Out);

// Called with the position reached and the total; may let the window paint.
using Progress = std::function<void(int64_t, int64_t)>;

// The lines of a text as TextLines cuts them (CR LF, LF or CR), and back
// with CR LF after each.
std::vector<std::string> SplitLines(const std::string& Text);
std::string JoinLines(const std::vector<std::string>& Lines);

// Gives every w line among Lines 0 to size - 6 whose word is an entry's
// display text an ana reference to that entry (replacing an ana it has);
// returns the number of lines changed.
int AnnotateWords(std::vector<std::string>& Lines, const AnnotationLookup& Entries, const Progress& Report);

// The reduced line of a document line: the token's text (tags removed, so a
// whitespace element gives its blank) for a line of an element whose name
// contains "w", "pc" or "seg"; empty for any other line.
std::string ReducedLine(const std::string& Line);

// A run of three to six consecutive token lines whose joined texts are an
// annotation entry's display text.
struct PhraseRun {
  int64_t line = 0;       // the index of its first line
  int length = 0;         // its number of lines
  std::string reference;  // "#" + the entry's identifier
};

// The runs of Text's lines: shorter runs win and runs never overlap; the
// last five lines never take part. Reduced receives the reduced lines that
// were compared, each ended by CR LF. Text is read before Report is first
// called and never after.
std::vector<PhraseRun> FindPhraseRuns(std::string_view Text, const AnnotationLookup& Entries, std::string& Reduced,
                                      const Progress& Report);

// What wraps every run in a phr element pointing to its entry, with the
// placeholder identifier "{id}": the start tag on a line of its own before
// the run, the end tag on one after it (with an empty line before it for
// runs of four to six). In the order of their places.
std::vector<LineInsertion> PhraseMarks(const std::vector<PhraseRun>& Runs);

// The identifier of the time anchor (anchor or annotationBlock, its start or
// else its synch value without "#") whose start tag comes last before
// Offset (a 0-based byte offset into Text); empty when there is none.
std::string AudioAnchorBefore(const std::string& Text, size_t Offset);

struct AudioStretch {
  std::string file;      // a local path, or the URL as the document writes it
  std::string interval;  // the offset as the document writes it
};
// The recording and offset that the timeline point Identifier of the
// document Xml names: the interval of its when element and the url of the
// document's media element, a file: URL as a local path, a path holding
// ".." joined to DocumentFolder. Nothing when the text does not parse or
// one of them is missing.
std::optional<AudioStretch> FindAudioStretch(const std::string& Xml, const std::string& Identifier,
                                             const std::string& DocumentFolder);

}  // namespace gs::ling
