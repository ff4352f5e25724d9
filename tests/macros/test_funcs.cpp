// The command-name table and the list of names offered to the user.
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include "unitmacros.h"
#include "unitmacros_funcs.h"

namespace {

// Every id with its name(s), as the program's keyboard tables and macro
// scripts rely on them; "id name" pairs separated by blanks.
const char* const kExpectedTable =
    "0 chunkSentences 2 copyDocument 3 copyFileToDir 4 createTaggingList 5 createListInEditor "
    "6 deleteComments 7 deleteElements 8 delEmptyLines 9 deleteEmptyLines 10 doAttribute "
    "11 doScreenShot 12 doStatistics 13 elementUpdate 14 extractLines 15 extractXPath "
    "17 insertTextInTemplate 18 fillSynchroniseBoxes 19 loadDocument 20 loadDocumentInEditor "
    "21 navigBrowser 22 renameFile 23 replaceRunningNum 24 replaceSingleNumberInLine 25 replaceString "
    "26 restartMacro 27 saveFile 28 saveTo 29 saveDocumentInEditor 30 selectSingleNode 31 setDocID "
    "32 setIDs 33 setRootPath 34 setValue 35 showForm 36 table2exb 37 tidyFile 38 tokeniseSentences "
    "39 transformText 40 transformFile 41 transformDoc 42 addDocID 43 transformNodes 44 trimLines "
    "45 copyContent 46 getUrl 47 wait 48 sortLines 49 deleteLines 50 createList 51 createFacsBook "
    "52 setAttrs 53 autoCreateID 54 checkWellformedNess 55 chunkSelection 56 chooseColour "
    "57 closeDocument 58 doIndents 59 findNextDifferentLine 60 getXPathFromListItem 61 goToCSSEditor "
    "62 goToJSEditor 63 goToMacros 64 gotoQueryList 65 goToSynchForm 66 goToXMLSnippets "
    "67 goToXMLEditor 68 insertBrowserLink 69 navigToIDInBrowser 70 openEmptyEditor 71 partialTransform "
    "72 playAudioSnippet 73 reloadDocument 74 saveDocument 81 searchInList 82 showCoordinatesOnMap "
    "83 showDocumentStructure 84 showQueryDialog 85 showReplaceDialog 86 showTEIItems 90 switchKeyTable "
    "91 toggleParallelEditor 93 doCompleteTransform 93 transform 94 useSecEditor 95 validate "
    "96 detokenizeSelString 99 insertTableFromClipboard 101 insertPHRElement 102 goToAnnotations "
    "103 autoCreateRootID 104 addAnnotationToTokenInLine 105 goToDictQuery 106 tokeniseSelText "
    "106 tokeniseSelection 107 createNoskeImportFile 108 shellExecute 109 runCommandLine 110 noske2fsm "
    "111 fsm2noske 112 createLexcInput 113 tokenise 114 modifyFsmOutput 116 doWFStatistics "
    "117 goToUnicodeTable 118 transformLines 119 goToDictSnippets 121 swapWithNextDictNode "
    "122 swapWithPrevDictNode 123 createEntryID 124 deleteDictRecord 125 deleteDictNode "
    "126 nextDictEntry 127 prevDictEntry 128 goToDictEntryTemplates 129 insertNewEntry "
    "130 browseDictEntry 131 createExamplePointer 132 toggleReleased 133 createSenseIDs "
    "134 findNextInsertPoint 135 doAnything1 136 doAnything2 137 doAnything3 138 showImage "
    "139 goToDictText 140 lookUpStringInDict 141 showSuggestList 142 teiDict2Entries 143 createXMLID "
    "144 insertCodeSnippet 145 insertXMLID 146 execMacro 147 saveCaretPos 148 restoreCaretPos "
    "148 ShowReferencedElements 150 goToBrowser 151 formatDictEntry 151 formatXML 152 transformSnippet "
    "153 putShapesOnMap 155 goToNextSearchResult ";

// ListOfFuncs joins the names with CRLF, so splitting on CRLF gives one entry per offered name.
QStringList offeredNames() { return QString::fromStdString(TfrMacros::ListOfFuncs()).split("\r\n"); }

}  // namespace

TEST(CommandNames, EveryNameGivesItsFixedIdInAnyLetterCase) {
  // The table text is "id name" pairs; an odd token count would pair ids with the wrong names.
  const QStringList tokens = QString(kExpectedTable).split(' ', Qt::SkipEmptyParts);
  ASSERT_EQ(tokens.size() % 2, 0);
  // 141 entries include aliases sharing an id (93, 106, 148 and 151 each have two names), and ids
  // such as 1 and 16 are absent.
  EXPECT_EQ(tokens.size() / 2, 141);
  EXPECT_EQ(FuncIDTable.size(), 141u);
  for (int i = 0; i < tokens.size(); i += 2) {
    const int id = tokens[i].toInt();
    const std::string name = tokens[i + 1].toStdString();
    // Each name must map to its id exactly as written, fully uppercased and fully lowercased.
    EXPECT_EQ(TfrMacros::Func2ID(name), id) << name;
    EXPECT_EQ(TfrMacros::Func2ID(tokens[i + 1].toUpper().toStdString()), id) << name;
    EXPECT_EQ(TfrMacros::Func2ID(tokens[i + 1].toLower().toStdString()), id) << name;
  }
}

TEST(CommandNames, StatementsAndTextsThatAreNoName) {
  const struct {
    const char* text;
    int id;
  } cases[] = {
      {"", -1},
      {"   ", -1},
      {"(", -1},
      {" ( validate )", -1},
      {"validate(", 95},
      {"validate(a, \"b\", {c})", 95},
      {"  FORMATXML  (x)", 151},
      {"\tformatDictEntry\t", 151},
      {"transform", 93},
      {"doCompleteTransform(y)", 93},
      {"ShowReferencedElements", 148},
      {"restoreCaretPos", 148},
      {"tokeniseSelText", 106},
      {"tokeniseSelection", 106},
      {"chunkSentences", 0},
      {"goToNextSearchResult", 155},
      {"autoCreateDivID", -1},
      {"autoCreateDictID", -1},
      {"vali date", -1},
      {"validatex", -1},
      {"xvalidate", -1},
      {"validate;doIndents", -1},
  };
  // Func2ID takes the text before the first "(" (or the whole text if there is none) and trims
  // blanks and tabs. It returns -1 when that part is empty or is not exactly a table name: " (
  // validate )" has only blanks before "(", and "validate;doIndents" is taken whole.
  for (const auto& c : cases) EXPECT_EQ(TfrMacros::Func2ID(c.text), c.id) << c.text;
}

TEST(CommandNames, OfferedListHasItsOrderAndAgreesWithTheTable) {
  const std::string list = TfrMacros::ListOfFuncs();
  // A trailing newline would leave an empty last entry after splitting and change the count of
  // 123.
  EXPECT_NE(list.back(), '\n');
  const QStringList names = offeredNames();
  ASSERT_EQ(names.size(), 123);
  EXPECT_EQ(names.first(), "addDocID");
  EXPECT_EQ(names.last(), "wait");
  EXPECT_EQ(names[2], "autoCreateDivID");
  // All but the two older id commands resolve through the table.
  QStringList unresolved;
  // Every offered name is looked up; only the names the table lacks should collect here.
  for (const QString& name : names)
    if (TfrMacros::Func2ID(name.toStdString()) < 0) unresolved << name;
  EXPECT_EQ(unresolved, QStringList({"autoCreateDivID", "autoCreateDictID"}));
  // Twenty names of the table are not offered.
  int notOffered = 0;
  for (const TFuncID& entry : FuncIDTable)
    if (!names.contains(entry.Name)) ++notOffered;
  // Of the 141 table entries, 121 are offered. Those 121 plus the two unresolved names give the
  // 123 offered names checked above.
  EXPECT_EQ(notOffered, 20);
}
