// Named flag constants, array types, colours and the library's one error type.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// load/save
constexpr int8_t KLoad = 1, KSave = 2;
// evaluation
constexpr bool KFullEval = true, KPartEval = false;
// release status
constexpr int8_t KReleased = 0, KNotReleased = 1;
// duplicates
constexpr bool KNoDuplicates = false, KDuplicates = true;
// trimming mode
constexpr int8_t KNoTrim = 1, KNormalTrim = 2, KExtTrim = 3, KExtTrimUpperCase = 4;
// list-box moves
constexpr int8_t K_LB_PageDown = 0, K_LB_PageUp = 1, K_LB_LineDown = 2, K_LB_LineUp = 3, K_LB_Middle = 4;
// main or not
constexpr int8_t KMain = 0, KNotMain = 1;
// entry move
constexpr bool KEntryMove = true, KNoEntryMove = false;
// side-text kinds
constexpr int8_t KCss = 2, KXsl = 3, KHtml = 4, KSnippets = 5, KJs = 6, KDictQuery = 7, KEntryTemplates = 8,
                 KDictImportText = 9;
// case
constexpr bool KIgnoreCase = true, KNoCase = false, KCase = true;
// annotations
constexpr bool KWithAnnotations = true, KNoAnnotations = false;
constexpr bool KWithAnnotator = true, KNoAnnotator = false;
constexpr bool KAnnotationsNotToEditor = false, KAnnotationsToEditor = true;
// locking
constexpr bool KLockEntry = true, KDontLock = false;
// activation
constexpr bool KMakeActive = true, KDontMakeActive = false;
// existence check
constexpr bool K_CheckExistence = true, K_DontCheckExistence = false;
// query kind
constexpr int8_t KXPath = 0, KStringQuery = 1;
// coordinates
constexpr int8_t K_Lat = 0, K_Lng = 1;
// path form
constexpr bool KEnsureSolidus = true;
// tag kinds
constexpr int8_t KNoTag = 0, KEndTag = 1, KEmptyTag = 2, KCommentTag = 3, KStartTag = 4;
// scope
constexpr int8_t K_Selected = 0, K_Line = 1;
// structure kinds
constexpr int8_t KStructType = 0, KAnchorType = 1;
// attributes
constexpr bool KWithAttributes = true, KNoAttributes = false;
// content kinds
constexpr int8_t KTxt = 0, KXml = 1, KVal = 2;
// list kinds
constexpr int8_t K_AnyType = 0, K_OxygenList = 1;
// indenting
constexpr bool K_Indent = true, K_NoIndent = false;
// emptiness
constexpr bool K_NotEmpty = true, K_AllowEmpty = false;
// separators
constexpr bool K_IncSeps = true;
// root element
constexpr bool K_WithRootElement = true, K_WithoutRootElement = false;
// character references
constexpr int8_t KCharRef_Hex = 0, KUnderscoreConversion_Hex = 1, KUnderscoreConversion_Dec = 2, KCharRef_Dec = 3,
                 KYpsilonConversion_Hex = 4, KJsConversion_Hex = 5, KHashConversion_Dec = 6;
// caret moves
constexpr int8_t KNoMove = 0, KCursorLeft = 1, KCursorRight = 2;
// writing
constexpr bool KWrite = true, KDontWrite = false;
// items
constexpr bool KWithItems = true, KNoItems = false;
// script
constexpr int8_t KTranscribed = 0, KArabicScript = 1;
// querying
constexpr bool KDoQuery = true, KNoQuery = false;
// dictionary
constexpr bool KIsDict = true, KNoDict = false;
// change state
constexpr bool KChanged = true, KNotChanged = false, KModified = true, KNotModified = false;
// xml:space
constexpr bool KXmlSpacePreserve = true, KNoXmlSpacePreserve = false;
// results
constexpr bool KDontGotoResults = false, KGotoResults = true;
// line
constexpr int8_t KNextLine = 0, KActLine = 1, KPrevLine = 2;
// identifiers
constexpr bool KDoubleLongVowels = true, KAddNum = true;
// index
constexpr bool KResetIndex = true, KDontResetIndex = false;
// showing
constexpr bool KShow = true, KShowMessage = true, KDontShow = false, KDontShowMessage = false;
// overwriting
constexpr bool KWarnOverwrite = true, KDontWarnOverwrite = false;
// diacritics
constexpr int8_t KNoDiacritic = 0, KUpperDiacritic = 1, KLowerDiacritic = 2, KMiddleDiacritic = 3;
// painting
constexpr bool KPaint = true, KNoPaint = false;
// focus
constexpr bool KSetFocus = true, KNoFocus = false;
// visibility: both names carry true, as stored callers expect
constexpr bool KMakeVisible = true, KDontMakeVisible = true;
// suggestion kinds
constexpr int8_t KSugTypeAttrs = 0, KSugTypeEles = 1, KSugAnaValues = 2;
// external file
constexpr int8_t KExternalFile = -2;
// Persian letters
constexpr bool KNormalizeKafYa = true, KDontNormalizeKafYa = false;
// sorting
constexpr bool KSorted = true, KNotSorted = false;
// byte-order mark
constexpr bool KWithBom = true, KNoBom = false;
// load state
constexpr int8_t K_LTT_Loaded = 0, K_LTT_Unloaded = 1, K_LTT_NotFound = 2;
// element selection
constexpr bool K_SelElement_StartTagOnly = true, K_SelElement_Complete = false;
// type
constexpr int8_t KNoType = 0;
// encryption
constexpr int8_t KDontEncrypt = 0;
// direction
constexpr bool KUpDown = true, KDownUp = false;
// cutting
constexpr bool KCut = true, KNoCut = false, K_Trim = true, K_NoTrim = false;
// caret position
constexpr bool K_KeepCaretPos = true, K_ResetCaretPos = false;
// request kinds
constexpr int8_t K_ExecType_Put = 1, K_ExecType_Post = 2, K_ExecType_Get = 3, K_ExecType_Delete = 4;
// match kinds
constexpr int8_t KInitialMatch = 0, KFinalMatch = 1, KInitialFinalMatch = 2, KExactMatch = 3, KContains = 4,
                 KDoesNotContain = 5;
// tags
constexpr bool KWithTags = true, KNoTags = false;
// position
constexpr int8_t KStart = 1, KEnd = 2, KNorm = 3;
// languages
constexpr int8_t KGerman = 0, KPersian = 1, KArabic = 2;
// width
constexpr bool KReckonWidth = true, KReckonRight = false;
// increment
constexpr bool KInc = true, KNoInc = false;
// remote object kinds
constexpr int8_t K_ObjectType_Table = 1, K_ObjectType_Tables = 2, K_ObjectType_Entry = 3, K_ObjectType_Entries = 4;
// folders
constexpr bool K_IncSubDirs = true, K_DontIncSubDirs = false;
// seconds
constexpr bool K_WithSeconds = true, K_NoSeconds = false;
// semicolons
constexpr bool K_SemicolonAllowed = true;
// processing instructions
constexpr bool K_NoProssessingInstructions = false;
// TEI namespace: both names carry true, as stored callers expect
constexpr bool K_WithTeiNamespace = true, K_WithoutTeiNamespace = true;
// saving
constexpr bool K_AllowSave = true, K_DontSave = false;
// empty values
constexpr bool KRemoveEmptyValue = true;

// Colours as Windows colour values: red in the low byte.
constexpr uint32_t CLSAVED = 0x9EFEE9;   // red 233, green 254, blue 158
constexpr uint32_t CLNOTSAVED = 0x0000FF;  // pure red

inline const std::string L1 = "\r\n";
inline const std::string L2 = "\r\n\r\n";
inline const std::string L3 = "\r\n\r\n\r\n";
inline const std::string T1 = "\t";

inline const std::string CLSID_DOMDOCUMENT30 = "Msxml2.DOMDocument.3.0";
inline const std::string CLSID_DOMDOCUMENT40 = "Msxml2.DOMDocument.4.0";
inline const std::string CLSID_DOMDOCUMENT60 = "Msxml2.DOMDocument.6.0";

using TStringArray = std::vector<std::string>;
using TIntArray = std::vector<int32_t>;

// Modal results of the dialog questions, with the toolkit's usual values.
enum TModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

namespace gs {

// The one exception type of the library: where an error is allowed to reach
// the caller it arrives as this, and the event dispatch shows its message.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace gs
