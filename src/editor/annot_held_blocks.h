// Annotation blocks held apart from the pages exactly as the file wrote
// them. The annotation list manages only the feature structures of a
// block; everything else in it (the block's attributes, its other children,
// comments, indentation) and the block's place in the document are kept,
// so a document opened and saved without an edit is written as it was read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "uniteditor_annot_text.h"

namespace gs::annot {

// Where an annotation block stands in a text: from the "<" of its start
// tag to just past its end tag (or its empty tag).
struct BlockSpan {
  size_t begin = 0, end = 0;
  BlockForm form = BlockForm::StandOff;
};
// The annotation blocks of Text in their order, found as markup: standOff
// elements and div elements with type="annotations" that no other block
// holds. Nothing in a comment, a CDATA section, a processing instruction or
// the document type declaration counts, and a block whose end never comes
// is none.
std::vector<BlockSpan> FindBlocks(std::string_view Text);
bool HoldsBlock(std::string_view Text);

// A feature structure of a held block that an entry of the list stands for.
struct FsSlot {
  // Its bytes in the block's text.
  size_t begin = 0, end = 0;
  std::string id;
  // The key of the entry paired with it; -1 before pairing.
  int key = -1;
  // The entry's XML when they were paired: while the entry still holds it,
  // the slot's own bytes are written.
  std::string pairedXml;
};

// A block held apart: its own characters only. Where nothing but blanks
// shares a line with it, its whole lines are held (their breaks as CR LF);
// markup before it on its first line stays in the pages as a line of its
// own (GlueBefore), and so does markup after it on its last line
// (GlueAfter: the held text then ends without a break). Put back, the
// lines are joined at the block's edges again.
struct HeldBlock {
  std::string text;
  BlockForm form = BlockForm::StandOff;
  std::vector<FsSlot> fsSlots;
  // Where it stood: the number of page lines before it and the page lines
  // around it (none at the start or the end of the text).
  size_t linesBefore = 0;
  std::string lineBefore, lineAfter;
  bool atStart = false, atEnd = false;
  bool glueBefore = false, glueAfter = false;
  // It followed the block before it on the same line, nothing between.
  bool afterBlock = false;
};

// The lines of a text with its annotation blocks taken out: views into Text.
// Paired: the blocks' slots already have their entries' keys (PairSlots).
struct HeldApart {
  std::vector<std::string_view> kept;
  std::vector<HeldBlock> blocks;
  bool paired = false;
};
HeldApart HoldBlocksApart(std::string_view Text);
// Text without its annotation blocks: the held characters go, every other
// byte stays as it is.
std::string WithoutHeldBlocks(std::string_view Text);

// The feature structures that are children of the block's element, with
// their identifiers (xml:id in double or single quotes).
std::vector<FsSlot> FeatureStructureSlots(const std::string& BlockText, BlockForm Form);

// An entry of the annotation list as the blocks see it. Key -1: an entry
// without a slot yet, written as a new structure; -2: an entry read from
// outside any block, which stays where the text has it.
struct ListedEntry {
  std::string xml, id;
  int key = -1;
};

// Pairs each slot with the first entry not yet paired that has the same
// identifier; an entry without a key gets NextKey (which then goes up). A
// slot without an entry gets a key no entry has, so it is dropped when
// written. With AtLoad, entries that found no slot get key -2.
void PairSlots(std::vector<HeldBlock>& Blocks, std::vector<ListedEntry>& Entries, int& NextKey, bool AtLoad);

// Pages (whole lines, CR LF) with the blocks back in their places: each
// slot holds its entry's XML (its own bytes while the entry is unchanged),
// a slot whose entry left the list is taken out (with its line when it
// stood alone on it), and entries without a slot follow the last slot (or
// go before the closing tag of the first block that can take them). False
// in Placed when there were such entries and no block could take them;
// the caller gives them a block of their own.
// Lines of the result that a block took: the first (from 0), how many, and
// the bytes before it on its first line. A block joined to the page line
// before it, or to the one after it, shares that line with it.
struct BlockLines {
  size_t first = 0, count = 0, column = 0;
  bool gluedBefore = false, gluedAfter = false;
};
// Where a place of the whole text (a 1-based line and position, as the
// parser counts them) lies: in a block (its line within the block) or in
// the pages (the absolute page line).
struct PlaceInPages {
  bool inBlock = false;
  int line = 0, pos = 0;
};
PlaceInPages PlaceOf(const std::vector<BlockLines>& Blocks, int Line, int Pos);
std::string WithBlocksBack(std::string_view Pages, const std::vector<HeldBlock>& Blocks,
                           const std::vector<ListedEntry>& Entries, bool& Placed,
                           std::vector<BlockLines>* Taken = nullptr);

}  // namespace gs::annot
