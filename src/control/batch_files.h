// The file work of the control window's batch runs that needs no window:
// new names by a template with a running number, marking duplicate names,
// comparing two file lists by position, and the pieces of a merged document.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gs::batch {

// The running number of new names.
struct RunningNumber {
  int64_t initial = 1;
  int64_t step = 1;
  // Minimum width; a number that is wider is written whole.
  int64_t digits = 3;
  // The character that pads on the left (UTF-8).
  std::string filler = "0";
};

// The widest padding a running number gets: far beyond any name the file
// system takes, so such a name still fails at the rename and is reported.
constexpr int64_t KMaxNumberWidth = 1000;

// Value padded on the left with Filler to Digits characters.
std::string PaddedNumber(int64_t Value, int64_t Digits, const std::string& Filler);

// The new path of each file: in Templ, "{fd}" becomes the file's folder,
// "{fn}" its name, then every blank becomes Blank, then "{rn}" the running
// number, which grows by its step from file to file.
std::vector<std::string> NewFileNames(const std::vector<std::string>& Files, const std::string& Templ,
                                      const RunningNumber& Number, const std::string& Blank);

// Each line equal, without regard to case, to a line above it becomes
// "** " + the number of the first equal line (from 0) + "** " + the line.
// Returns the number of lines marked.
int MarkDuplicateLines(std::vector<std::string>& Lines);

// The first position, among those both lists have, whose file names differ
// (folders are not compared); -1 when there is none.
int FirstDifferingName(const std::vector<std::string>& A, const std::vector<std::string>& B);

// One page of a merge: a page break naming the page's image (its file
// name with FacsExtension), then its paragraphs: the whole text of a
// ".txt" file escaped, or each paragraph without namespace of an ".xml"
// file as written there (one that does not parse gives the break alone).
// Lines joined by CR LF, each ending with one. Empty for a missing, empty
// or other file. A text page that holds what XML cannot (invalid UTF-8,
// forbidden characters) gives an empty result and the reason in Problem.
std::string MergedPage(const std::string& Path, const std::string& FacsExtension, std::string& Problem);

}  // namespace gs::batch
