// The editor window: one document spread over twelve text pages, or a
// dictionary on the first page, with its side texts (stylesheet, snippets,
// HTML, CSS, script), its option controls and its close query. Its methods
// are defined over several files by theme: uniteditor.cpp (shell),
// uniteditor_design*.cpp (controls, declared in uniteditor_controls.h and
// uniteditor_dict_controls.h), uniteditor_textmodel.cpp (pages and the
// whole text), uniteditor_load.cpp, uniteditor_save.cpp,
// uniteditor_commands.cpp, uniteditor_newdoc.cpp, uniteditor_validation.cpp,
// uniteditor_keys.cpp, uniteditor_setup.cpp.
#pragma once

#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lz_doctext.h"
#include "lz_files.h"
#include "lz_keys.h"
#include "lz_widgets_app.h"
#include "lz_xml.h"
#include "annot_held_blocks.h"
#include "project_layout.h"
#include "uniteditor_annot_controls.h"
#include "uniteditor_annot_text.h"
#include "uniteditor_controls.h"
#include "uniteditor_dict_controls.h"
#include "uniteditor_dict_workbench.h"
#include "uniteditor_ling_controls.h"
#include "uniteditor_xslt_controls.h"

class QFormLayout;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QVBoxLayout;
class QWebEngineView;
class TStringList;
class tListItem;
class TSynEdit;
enum class TSynHighlighter;
namespace gs::dict {
struct NodeEdit;
}
namespace gs::ling {
struct TokenNames;
class AnnotationLookup;
}

// Its controls are held in the control blocks it derives from, so that
// every control keeps its name as a member of the window; the dictionary
// workbench adds its own controls and state.
struct WholeDocumentReport;
class TObject;

class TfrEditor : public TForm,
                  public EditorControls,
                  public EditorAnnotControls,
                  public EditorDictControls,
                  public EditorDictWorkbench,
                  public EditorLingControls,
                  public EditorXsltControls {
  Q_OBJECT
 public:
  static constexpr int KPageCount = KEditorPageCount;

  // Owner: the control window (nullptr in tests that make a window alone).
  explicit TfrEditor(QWidget* owner = nullptr);
  ~TfrEditor() override;

  // ---- shell
  void FormCreate();
  void FormDestroy();
  // Asks about unsaved texts; with CanClose still true afterwards, hands
  // the window to the control window's deferred close.
  void FormCloseQuery(bool& CanClose);
  void FormClose();
  void FormActivate();
  void ReInitForm();
  // Restores the option controls from the settings store under the
  // window's current name, sets the page count and the fonts, and marks the
  // document unchanged.
  void InitTextForm();
  // Fits the restored bounds into the screen's free area; a window without
  // stored bounds opens cascaded by its registry slot.
  void PlaceOnScreen();
  void AdjustFonts();
  void SetChangedStatus(bool B);
  void genericSave();
  void GotoForm(const QString& Caption);
  // Shows the macro window with this window as its last editor and the
  // script pane focused.
  void GotoMacros();
  void pmSMTextEditorPopup();
  void PageControl2Change();
  // True once the close query agreed and the window was not shown since.
  bool CloseAgreed() const { return closeAgreed_; }
  // A keyboard command of the window is running, or the window waits for
  // the dictionary service (either may pump messages).
  bool CommandRunning() const;

  // ---- text model: pages
  TSynEdit* GetEditor(int EditorNum) const;
  int FindActiveEditorNumber() const;
  void SwichToEditor(int EditorNum, bool MakeActive);
  void SetHighlighter(TSynHighlighter Hy);
  void HideEditorTabs();
  void InitEditors();
  // With Between, a large S goes in slices and Between runs after each.
  bool AssignString2Editor(const std::string& S, int I, const std::function<void()>& Between = nullptr);

  // ---- text model: whole text
  // Puts a loaded document into fresh pages, SplitSize lines each (pages
  // grow when twelve are too few): no undo history, marked unchanged.
  // A non-blank SplitSize that is not a decimal integer throws gs::Error
  // before anything changes.
  // Held, when given, is S with its annotation blocks already held apart.
  void LoadFullText(const std::string& S, const std::string& SplitSize, bool WithAnnotationEditor,
                    gs::annot::HeldApart* Held = nullptr);
  // Writes a command's whole text back: pages whose text is the same are
  // left alone, changed pages are replaced in place (no line moves to
  // another page unless SplitSize asks for a new cut), the caret and scroll
  // position stay, the changed mark is set on a real change, and one Ctrl+Z
  // takes the whole rewrite back. Throws like LoadFullText.
  void SetFullText(const std::string& S, const std::string& SplitSize, bool WithAnnotationEditor);
  // The whole document, CR LF after every line. The text stays valid until
  // the next call; the plain pages' text is kept between calls until a page
  // changes, so asking again for an unchanged document copies nothing.
  const std::string& GetFullText(bool WithAnnotations) const { return GetFullText(WithAnnotations, true); }
  const std::string& GetFullText(bool WithAnnotations, bool WithPIs) const;
  // A new list (the caller frees it) of the document's lines with the
  // annotation block put back when the annotation list has entries.
  TStringList* UnifyDocument();
  TStringList* AddAnnotationsToSL(TStringList* SL) const;
  int AllLinesNumber() const;
  // Bumped by every change of any page; keys the cached whole text.
  uint64_t TextRevision() const { return textRevision_; }

  // ---- text model: undo over pages (uniteditor_undo.cpp)
  // Ctrl+Z and Ctrl+Y on a page: a step that changed several pages is
  // taken back or done again on all of them; true when the key was taken
  // for such a step (or refused with a message because a page it changed
  // was edited since), false for the page's own undo.
  bool UndoDocumentStep(TSynEdit* Page);
  bool RedoDocumentStep(TSynEdit* Page);
  // Puts the insertions in at lines of the whole text (GetFullText's line
  // numbers; in the order of their places) as one step over the pages they
  // touch. Every line stays on its page.
  void InsertAtDocumentLines(std::vector<gs::LineInsertion> Insertions);

  // ---- text model: absolute lines (0-based unless said otherwise)
  void GetEditorAndLineFromAbsLine(int AbsLine, int& EditorNum, int& EditorLine) const;
  std::string GetAbsoluteLine(int I) const;
  void SetAbsoluteLine(int I, const std::string& Line);
  // EdNum counts pages from 1.
  int FindPrecedingEditorsLineNumber(int EdNum) const;
  // 1-based document line of the caret of the active page.
  int GetCurrAbsoluteLineNumber(TSynEdit* Page) const;
  // Line: a 1-based document line, as parsers and validators count.
  void GotoAbsoluteLine(int Line);
  // Goes to a validation error of the whole document (Line 1-based, Pos
  // from 1; negative: none), on whichever page it lies; nothing without a
  // Page to act for.
  void NavigToValError(TSynEdit* Page, int Line, int Pos);

  // ---- text model: display and indentation
  void DisplayCaretPos(TSynEdit* Page);
  void SbMessage(const QString& S);
  // SbMessage during a long step, letting other windows draw (user input
  // waits until the step is done).
  void ShowProgress(const QString& S);
  void GenDoIndents();
  void DoIndents_OverEditors(QProgressBar* PB);

  // ---- loading
  // Opens FN by its name and extension. A missing file or one of no known
  // kind is reported and changes nothing; so does a file whose reading the
  // user cancels.
  void LoadFile(const std::string& FN, const std::string& SplitPos, bool WithAnnotAnnotator);
  void ShowDictPanel();
  void DisplayOtherForms();
  void ShowWithType(int Type);

  // ---- saving
  void saveDocument(const std::string& Opts);
  void CheckWellformedness();

  // ---- document commands (uniteditor_commands.cpp)
  // Saves the document under a name chosen in the save dialog. The window
  // takes the new name (field, caption, recent files, LastFileName) only
  // after a real save; a refused or failed save keeps the old one.
  void SaveDocumentAs();
  // Hands the window to the control window's deferred close, which runs
  // the close query.
  void CloseDocument();
  // Loads the file of edXMLFN again with the window's own page size; the
  // key command "reloadDocument". A missing file is reported, and a
  // changed document is reloaded only when the user agrees.
  void ReloadDocument();
  // "Reload document" of the popup menu: the same with the control
  // window's page size.
  void ReloadDocumentFromMenu();
  // The whole text without annotations onto the clipboard.
  void WholeDocumentToClipboard();
  // Lists the values that occur more than once among the nodes of the
  // control window's attribute XPath (every xml:id of a dictionary) and
  // puts them on the clipboard.
  void CheckDuplicateAttributes();
  // Keys of edXMLFN and edDictProfileFN: Enter opens the file of edXMLFN,
  // Ctrl+S saves the document.
  void edXMLFNKeyDown(QKeyEvent* Key);
  // A folder dialog; the chosen folder becomes the folder of edXMLFN's
  // file name, for the next save.
  void edXMLFNDblClick();

  // ---- new documents and project folders (uniteditor_newdoc.cpp)
  // "Create New Doc. from Templ.": the control window's TEI template as a
  // new document that has no name yet.
  void MenuItem1Click();
  // The template's text, indented, as a new document in the pages; with
  // FirstPageRewrite, the part that goes onto the first page is rewritten
  // first. False (with the message) when there is no template.
  bool InsertTemplateInEditor(const std::function<std::string(const std::string&)>& FirstPageRewrite = {});
  // A new project folder in the traditional or the numbered layout, with
  // copies of the program's templates and the template as new document.
  void createTRaditionalEnvironment();
  void createQORVENEnvironment();

  // ---- keyboard commands (uniteditor_keys.cpp)
  // Key-down handler of all twelve pages: the shared editor keys, then the
  // key table, then the built-in keys. Setting Key to 0 consumes the key.
  void smEditor001KeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift);
  // Runs the commands bound to KeyString in the key table of this kind of
  // window; true when a command that marks the key as handled ran.
  bool ReactToKeyString(QObject* Sender, const std::string& KeyString, TSynEdit* SynEd);
  // The id of one command ("name" or "name(arg, ...)"), -1 for an unknown
  // name, and its up to eight arguments with substitutions applied.
  int FunctionID(const std::string& Function, std::array<std::string, 8>& Args) const;
  // Moves the caret of page 0 to the next caret stop point below it.
  void FinNextInsertPoint();
  // Runs the query of the dictionary window captioned Arg with the
  // selected text.
  void LookupStringInDict(const std::string& Arg);
  // Finds the facsimile image of the page the caret is on.
  void ShowImage(TSynEdit* Page);
  // The browser window's link to the page it shows replaces the selection.
  void InsertBrowserLink(TSynEdit* Page);
  // The selected coordinates (without their geo tags) on the browser
  // window's map, which writes back into the active page.
  void ShowCoordsOnMap();
  static void GoToBrowser();
  // Advances the key language shown in the status panel of the pane.
  void SwitchKeyTable(QObject* Sender);
  // Validates the whole document and goes to the first error; Page is the
  // page the command came from.
  void ValidateDocument(TSynEdit* Page);
  // The query window for this window: Type "query" with the selection of
  // Page as the query, "replace" with an empty search text, any other
  // Type (the Query button) only the window with Page's selection.
  void ShowQueryDialog(TSynEdit* Page, const QString& Type);
  // The suggestion pop-up with the value list of FN ("{self}": this
  // document's text), its target this window.
  void ShowSuggestList(const std::string& FN, const std::string& DisplayList, const std::string& Value,
                       const std::string& AlternateList, const std::string& ExplanationXPath,
                       const std::string& Prefix, const std::string& PrefixHash, const std::string& AttrValue);

  // ---- moves to other windows (uniteditor_nav.cpp)
  // Shows the Unicode chart, which inserts into the active page.
  void GoToUnicodeTable();
  // The structure window shows the outline of Text; its links go to Ed.
  void ShowDocumentStructure(TfrEditor* Ed, const std::string& Text);
  // Goes to the first line, page by page, that holds xml:id="SID", and
  // scrolls it to the middle; nothing when no line holds it.
  void NavigToID(const std::string& SID);
  // Opens the second editor on the selection of the active page, or on
  // its caret line when nothing is selected.
  void UseSecEditor();

  // ---- typing support (uniteditor_typing.cpp)
  // The language of typed-key substitution: LangCommand itself, or for
  // "(xml:lang)" the xml:lang of the innermost element around the caret of
  // Page that has one (in a dictionary only inside orth, gram, quote and
  // usg).
  std::string DetermineLang(const TSynEdit* Page, const std::string& LangCommand) const;

  // ---- tokenising and chunking (uniteditor_tokenise.cpp)
  // The selection of the active page as tokens, as sentences, or (from
  // token markup) as plain text; each one undo step.
  void TokenizeSelText();
  void ChunkSelection();
  void DetokenizeSelString();
  // Renumbers the xml:id of every token and phrase line of the document.
  void CreateIDsOnTokens();
  // The selected lines, sorted, onto the clipboard.
  void SortSelectedLines();
  // "Markup paragraphs in selection".
  void MenuItem55Click();
  // "Chunk all" and "Tokenise all" over the whole document; Quiet is the
  // Enter form of the settings fields, without the closing message.
  void ChunkAll(bool Quiet);
  void TokeniseAll(bool Quiet);
  // The elements a whole-document run left as they were, each named in the
  // log (Run: what ran), as page lines with their reasons.
  std::vector<std::pair<int, std::string>> ReportLeftElements(const WholeDocumentReport& Report,
                                                              const std::vector<gs::annot::BlockLines>& Blocks,
                                                              const std::string& Run);

  // ---- linguistic menu tools (uniteditor_lingtools.cpp)
  void InsertPHRElement();
  void MergeElementsIntoFirstElement();
  // The selection in Persian script, from its DMG transliteration.
  void TranscribeSelection();
  // Plays the recording stretch that the time anchor before the caret
  // points to, in the browser window.
  void PlayAudioFromAnchor();
  // "Annotate w elements": links every word to the annotation whose display
  // text it is.
  void MenuItem63Click();

  // ---- automatic phrase annotation (uniteditor_phrases.cpp)
  // "Auto. assign phr + annotation".
  void MenuItem56Click();

  // ---- NoSketchEngine export (uniteditor_noske.cpp)
  void Button26Click();

  // ---- text tools and synchronisation (uniteditor_texttools.cpp)
  // The other open editor windows' captions into cbSynchronisedForm.
  void FillSynchroniseBox();
  // Pairs this window with the one named in cbSynchronisedForm.
  void cbSynchronisedFormChange();
  void btToggleParallelClick();
  void GotoNextSearchResult();
  // Place identifiers from their names ("doAnything1").
  void Button23Click();
  // Drops the second of two "</entry><entry>" lines ("doAnything2").
  void CleanUpEntrySeparators();
  // The next line with more than one marker ("doAnything3").
  void FindNextMarkerLine();
  void Button7Click();
  // "Wrap lines", "Insert table from clipboard", "Toggle display of special
  // characters", and the coordinate conversions of the selection.
  void MenuItem4Click();
  void MenuItem12Click();
  void MenuItem13Click();
  void MenuItem_dms_2_decimalClick();
  void MenuItem_decimal_2_dmsClick();

  // ---- snippets and text templates (uniteditor_codesnippets.cpp)
  // Controls made there: the code-snippet list with its popup menu, the
  // attribute-value file field, the stand-off path field.
  QListWidget* lbCodeSnippets = nullptr;
  // A list of TEI items under the snippets; clicks and keys do nothing.
  QListWidget* lbTEIItems = nullptr;
  QMenu* pmCodeSnippets = nullptr;
  QAction* MenuItem10 = nullptr;  // "Insert Snippet (F5)"
  QAction* MenuItem6 = nullptr;   // "Extract shortcuts"
  QLineEdit* edAttributeValuesFN = nullptr;
  QLineEdit* edAnnotationPath = nullptr;
  // The snippet of key ID in the collection XML (see gs::SnippetTemplate).
  static std::string TemplateFromID(const std::string& XML, const std::string& ID);
  // The 1-based line of SM holding the snippet of key SN or label Name, -1
  // when none; with Show the caret goes there, scrolled to the middle.
  int FindSnippetLineFromID(TSynEdit* SM, const std::string& SN, const std::string& Name, bool Show);
  void FindSnippetHash(QListWidget* LB, TSynEdit* SM);
  // Type "text" or "dict".
  void InsertSnippetWithHash(QListWidget* LB, TSynEdit* SM, const std::string& Type);
  // At the caret of the stylesheet pane when it was used last, else of the
  // active page.
  void InsertTextTemplate(const std::string& Templ);
  void InsertCodeSnippet(const std::string& HashLabel, const std::string& InsertElement, const std::string& IDTempl,
                         const std::string& MinLen, const std::string& Options);
  // Every X in the whole text becomes Y (backslash escapes read); one undo step.
  void ReplaceString(const std::string& X, const std::string& Y);
  // Runs a macro file (a bare name: under the program's macros folder).
  void ExecMacro(const std::string& FN);
  void GotoSnippets();
  std::string PrepareCodeSnippet(const std::string& Label, const std::string& S);

  // ---- stand-off annotations (uniteditor_annot.cpp)
  // The annotation list from the feature structures of the control
  // window's annotation XPath in the XML text S.
  void Annotations2LB(const std::string& S);
  // The list filled with Rows read by XPath (it takes them; Parsed false:
  // the text did not parse, the list stays empty); with no XPath a text
  // that HoldsBlock says "No xPath in config.". A long list goes in by
  // parts, other windows drawing between them.
  void FillAnnotationList(const std::string& XPath, bool Parsed, bool HoldsBlock,
                          std::vector<std::pair<QString, TObject*>> Rows);
  // The annotation list's rows for Entries: each display text with an
  // item holding the XML, the identifier and, when Keys is given, the key
  // of the same entry there. The caller owns the items.
  static std::vector<std::pair<QString, TObject*>> AnnotationListRows(
      const std::vector<gs::annot::FsEntry>& Entries, const std::vector<gs::annot::ListedEntry>* Keys = nullptr);
  // The stand-off file named in FileName (edAnnotationPath): its text
  // outside the standOff block into the source pane, its feature
  // structures into the list.
  void LoadStandOffFile(const std::string& FileName);
  // The source pane with the list's block written to FileName.
  void SaveAnnotations(const std::string& FileName);
  // "Annotations to clipboard".
  void AnnotationsToClipboard();
  // The feature structures of the list, in list order.
  std::vector<std::string> AnnotationXmls() const;
  // The next free identifier: after the largest of the list and of the
  // document's ana pointers.
  std::string GetNewAnnotationID();
  // Links the token or phrase of the active page's caret line to an
  // annotation (the one of the same text, or a new one); command 104.
  void AssignNewAnnotationToToken();
  // "Add new annotation", "Delete this annotation".
  void MenuItem53Click();
  void MenuItem21Click();
  // "Create annotations" over the whole document, as one undo step; false
  // when nothing was made (a refusal says why).
  bool CreateAnnotations();
  bool CreateAnnotationsStep();
  // The caret to the next or previous token or phrase line of the page.
  void FindNextToken(QObject* Sender);
  void FindPrevToken(QObject* Sender);
  // The token query of edTokenQuery into lbTokenQueries.
  void TokenQuery();
  void lbAnnotationsDblClick();
  // "count:selected" of the annotation list.
  void ShowAnnotationsNumber();

  // ---- feature-structure panel (uniteditor_fs.cpp)
  void ReadAndParseAnnotation(const std::string& S);
  void FeatureStructureChange(const std::string& Num, const std::string& S);
  QLineEdit* GetEdit(const std::string& Lbl) const;
  void FillClosedList(QListWidget* LB, const std::string& Label);
  void FeatureEditKeyDown(QLineEdit* Edit, QKeyEvent* Key);
  // The annotation query of edQuery through the query window.
  void AnnotationQuery();
  void GoToAnnotations();
  // The rules file of edRulesPath into smRules (as the file holds it).
  void LoadRulesFile(const std::string& FileName);

  // ---- annotation list refresh (uniteditor_fs.cpp)
  void smAnnotationsChange();
  void ChangeAnnotation(int Idx);
  void UpdateAnnotationListBox(QListWidget* LB, int Idx);

  // ---- token annotation rules (uniteditor_annot_rules.cpp)
  void ApplyRule2WS(const std::string& S);
  void smRulesKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift);

  // ---- caret context (uniteditor_caret.cpp)
  void smEditor001Click(TSynEdit* Sender);
  void smEditor001Enter(TSynEdit* Sender);
  // Ctrl + wheel: the control window's font size one up or down.
  void smEditor001MouseWheel(bool Up, Qt::KeyboardModifiers Modifiers);
  void CheckForAnnotationLink(TSynEdit* SynEd_, bool ShowQueryResults);
  void ShowAnnotation(QListWidget* LB, int Idx, bool ShowQueryResults, bool GoToResult);
  void DisplayTokensInBrowser(TSynEdit* SynEd_);
  void ShowReferencedElements(const std::string& S);
  // The query mirror and the token display for Page once its caret rests.
  void ScheduleCaretContext(TSynEdit* Page);
  // ---- stylesheet runs (uniteditor_xslt.cpp)
  // Runs the window's stylesheet (libxslt or Saxon, as rbSaxon says) over
  // XML, writes the HTML beside the document and shows it with SID as the
  // fragment of its address. A failed run keeps the last output and shows
  // why under "XSL errors".
  void TransformDisplayText(const std::string& XML, const std::string& SID);
  // Saxon's output for the two files; empty (the reason under "XSL
  // errors") when it is missing, fails or is cancelled.
  std::string ExecSaxonTransformation(const std::string& XMLFN, const std::string& XSLFN);
  std::string FindJavaPath() const;
  // Loads the address into the embedded browser and puts it on top of the
  // load history smLoadItems.
  void ChromiumLoad(const std::string& URL);
  // The embedded browser, made on first use.
  QWebEngineView* EnsureChromium1();
  // The lines of the elements Ele around the caret of Page, with up to Max
  // of them before and after.
  std::string GetElementsBeforeAfter(TSynEdit* Page, const std::string& Ele, const std::string& Max) const;
  void DoCompleteTransform(TSynEdit* Page);
  void DoPartialTransform(TSynEdit* Page);
  // The selection of the active page replaced by its transformation with
  // the stylesheet file, when the result is well-formed.
  void TransformSnippet(const std::string& XslFN, const std::string& Opts);
  // The browser to the element with the nearest xml:id above the caret.
  void NavigToIDInBrowser(TSynEdit* Page);
  void buttonApplyXSLTClick();
  // MenuItem16: an HTML file beside every file of the control window's list.
  void RetransformAllInDirectory();
  void SubstituteHTMLOutputPath();
  // The in- and out-path segments of the document's xslt instruction.
  std::string SubstInPathX, SubstInPathY;

  // ---- side editors and their panes (uniteditor_sidepanes*.cpp)
  // Loads the stylesheet named in edXSLFN and the CSS and script it links.
  void edXSLFNChange();
  void edCSSFNChange();
  void edJSFNChange();
  // Puts Path into a side file field and loads it, also when the field
  // already held it.
  void SetSideFileField(QLineEdit* Field, const std::string& Path);
  void RedoXSLNodesList();
  std::string ExtractCSSLabels(TSynEdit* SE);
  // Refills lbJSFuncs and lbJQuery; the result is always empty.
  std::string ExtractJSFuncs(TSynEdit* SE);
  // The class values of S on the clipboard.
  void FindAllClasses(const std::string& S);
  void ChooseColour(TSynEdit* Pane);
  void OpenEmptyEditor();
  void smXSLKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift);
  void smXSLKeyUp();
  void smXSLClick();
  void smCodeSnippetsKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift);
  void smHTMLKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift);
  void smJSKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift);
  void smLoadItemsKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift);
  void smParallelEditorKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift);
  void smAttributeValuesKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift);
  void PositionSuggestBox(TSynEdit* Pane);

  // ---- document processing instructions (uniteditor_pis.cpp)
  void LoadTextSnippets();
  void LoadAttributeAssignments();
  void CheckXSLTProcessorPI();
  void CheckStandOffPI();
  // A Saxon choice that a document's processor instruction made (after the
  // user's Yes) ends with that document: the built-in processor again.
  void EndDocumentsProcessorChoice();

  // ---- attribute-value lists (uniteditor_attrvalues.cpp)
  void FindMatchingList(const std::string& Tag, const std::string& Ele, const std::string& AttrName,
                        const std::string& AttrValue, const std::string& BasePath, TfrEditor* Fr);
  // Values, attributes or elements for the caret of the page.
  void ShowTEIOptions(TSynEdit* Page);

  // ---- typing support (uniteditor_keyup.cpp)
  void smEditor001KeyPress(TSynEdit* Sender, QString& Key);
  void smEditor001KeyUp(TSynEdit* Sender, uint16_t& Key, TShiftState Shift);
  // Panel 4: the end tag of Ele after the caret (column:line, -1:-1 when
  // none); panel 5: Ele.
  void RememberActTagAndPos(TSynEdit* Page, const std::string& Ele);
  gs::XmlDocument SelectSchema_();
  // Kind 0 attributes, 1 elements, 2 values of ana.
  void ShowSuggestionsForm(TSynEdit* Page, int Kind);
  void FillTEIAttributes(TSynEdit* Page, QListWidget* LB);
  void FillTEIElements(TSynEdit* Page, QListWidget* LB);
  void FillAttrValues(const std::string& Att, QListWidget* LB);

  // ---- validation (uniteditor_validation.cpp)
  // Validates XML against the TEI schema of the control window and shows
  // the result; Line and LinePos give the first error (-1 when none). A
  // dictionary entry (local dictionary or second display) is validated
  // against the dictionary's schema instead.
  void DoValidation(const std::string& XML, int32_t& Line, int32_t& LinePos);
  // Validates the entry on the first page against the schema named by
  // edDictSchemaPath (loaded afresh), shows the result with its line and
  // column and puts the caret there.
  void DoDictValidation();
  void LoadDictSchema(const std::string& FN);

  // ---- window set-up and shortcut captions (uniteditor_setup.cpp)
  void InitDictForm();
  void InitSecDictDisplay();
  // Writes the bound keys into the captions of the buttons, menu entries
  // and tabs that run the commands.
  void AssignTextShortcutsToControls();
  void AssignDictShortcutsToControls();
  void smDictShortCutsKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift);

  // ---- list tab (uniteditor_list.cpp, uniteditor_list_design.cpp); its
  // controls beside those of uniteditor_controls.h
  QListWidget* lbList = nullptr;
  QMenu* pmList = nullptr;
  QAction* MenuItem51 = nullptr;  // "Entries to clipboard"
  QAction* MenuItem52 = nullptr;  // "Items to clipboard"
  QLineEdit* edManualListQuery = nullptr;
  TStatusBar* sbListLength = nullptr;
  TStatusBar* sbListFN = nullptr;
  QTabWidget* pcList = nullptr;
  QWidget* tsListItem = nullptr;    // "List item"
  TSynEdit* smList = nullptr;
  QWidget* tsListFilter = nullptr;  // "Filter list"
  TSynEdit* smListFilter = nullptr;
  QLabel* Label3 = nullptr;
  // The caption of the editor window that last looked up a line of this
  // list; F5 goes back there.
  QString CorrespondingFormCaption;
  // Rebuilds the list from the nodes ListNode selects in the document (or
  // in every file of the control window's folder view when the list
  // source says "(files)"), each shown through the template ContentNodes;
  // a FilterNode keeps the nodes whose filter text holds a line of the
  // macro window's item list. List is not read: the source is the field's.
  void CreateList(const std::string& ListNode, const std::string& ContentNodes, const std::string& FilterNode,
                  const std::string& List);
  // Inserts at the caret of the active page the text that XPath selects in
  // the list item shown by the editor window captioned Caption.
  void GetXPathFromListItem(const std::string& Caption, const std::string& XPath, const std::string& Special);
  // The list's lines: display string and the XML shown for the line.
  std::vector<std::pair<std::string, std::string>> ListLines() const;
  void lbListClick();
  void lbListKeyDown(QKeyEvent* Key);
  void edManualListQueryKeyDown(QKeyEvent* Key);
  void edListSourceKeyDown(QKeyEvent* Key);
  // "Entries to clipboard" (AsXml) and "Items to clipboard".
  void ListToClipboard(bool AsXml);
  void smListKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift);
  void smListFilterKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift);
  void smListChange();
  // Shows the XML of the list's line Row in the "List item" pane.
  void ShowListLine(int Row);

  // ---- navigation (uniteditor_navigation.cpp)
  void GoToSynchForm();
  // Keeps the synchronised window in step after a click (Key 0) or a key
  // release in the page Sender.
  void SynchroniseForms(TSynEdit* Sender, uint16_t Key);
  void FindNextDifferentLine();
  // A picture of the window Form (-1: a value not given).
  void DoScreenShot(int DelaySecs, int Width, int Height, const std::string& OutFN, const std::string& Form);
  void GoToJSEditor();
  void GoToCSSEditor();
  void GoToQueryList(const std::string& SelText, const std::string& Form);
  void QueryInList(const std::string& SelText, const std::string& Form, const std::string& QueryType);
  void SetReturnForm(const QString& Caption);
  // The main panel is the document with its side texts (PageControl1);
  // Splitter2 between it and the side pages raises Splitter1Moved.
  void Splitter1Moved();
  void edPanelWidthChange();
  void Splitter7Moved();

  // ---- CSS and debug panes (uniteditor_csspanes.cpp)
  TSynEdit* smDebug = nullptr;
  void smCSSKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift);
  void smCSSSnippetsKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift);
  void smCSSClick();

  // ---- browser-based entry editing and the embedded browser's events
  // (uniteditor_browseredit.cpp)
  // Numbers the entry's nodes, shows its input form in the embedded
  // browser and puts the numbered entry back into the first page.
  void CreateHTMLEditor(const std::string& XML);
  // A console message of the embedded browser's page; acted on only while
  // the page is the entry form.
  void Chromium1ConsoleMessage(QObject* Sender, const std::string& Message);
  void DealWithBrowserReturnMessage(const std::string& Mes);
  void ReturnEditingResults(const std::string& S);
  void btReloadDictEntryClick();
  // A navigation of the embedded browser; true when it is cancelled (the
  // action then runs from the event loop). FromOwnPage: the page shown is
  // the program's own (not one from the web).
  bool Chromium1BeforeBrowse(const QString& Address, bool FromOwnPage);
  // The embedded browser's page loads something else than the entry form.
  void Chromium1LoadStarted();
  void edBrowseFNKeyDown(QKeyEvent* Key);
  void MenuItem41Click();
  void MenuItem46Click();
  // Shows HTML in the embedded browser; the entry form's page.
  void ShowEntryFormPage(const QString& Html);
  // The embedded browser's links, console messages, loads, address and
  // status text go to the handlers above (called when the view is made).
  void ConnectEmbeddedBrowser(QWebEngineView* View);

  // ---- moves to panes (uniteditor_moves.cpp)
  void GoToXMLEditor();
  void GoToParallelEditor();
  void GoToDictQuery();
  void GotoDictSnippets();
  void GoToDictTemplates();
  void GoToDictText();


  // ---- dictionary profile (src/dictionary/uniteditor_dict_profile.cpp)
  void ReadDictProfile_TEI();
  bool CreateDictProfile();
  bool CreateDictProfile_TEI();
  void SaveDictProfile();
  // Ctrl+S of the profile's block editors: saves only what compiled.
  bool CompileAndSaveDictProfile();
  void PorpagateDictProfile();
  void ExtractAssignQueryTempaltes(const std::string& XML);
  void ActualiseQueryTemplatesCB(const std::string& S);
  void CreateEntryTemplateLabels();
  void smQueryTemplatesChange();
  // The keys of a block editor: the shared editor keys, then Ctrl+S; true
  // when the key was taken.
  bool DictBlockEditorKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift, bool& Changed);
  // The keys of a dictionary pane with a save of its own: the shared
  // editor keys, then Ctrl+S runs Save (true when it saved, which clears
  // Changed); true when the key was taken.
  bool DictPaneSaveKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift, bool& Changed,
                           const std::function<bool()>& Save);
  // Puts a loaded profile's text into the window, reads it and opens the
  // dictionary it names.
  void OpenDictionaryProfile(const std::string& Text);

  // ---- dictionary query (src/dictionary/uniteditor_dict_query.cpp)
  std::string GetQueryTemplate(const std::string& Label);
  gs::XmlDocument SelectDictDOM() const;
  TfrEditor* SelectDictEditor_Standalone();
  bool IsFirstStandaloneDict() const;
  void smDictQueryKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift);
  void smDictQueryKeyPress(TSynEdit* Sender, QString& Key);
  void RunDictQuery();
  void AddDictQueryHistoryItem();
  void IODictQueryHistory(uint16_t Type);
  std::string DictQueryHistoryPath(bool ImportText) const;
  void smImportTextKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift);
  void smImportTextKeyUp(TSynEdit* Sender);

  // ---- results list and records (src/dictionary/uniteditor_dict_results.cpp)
  void ResultList2LB(const gs::XmlNodeList& LI, QListWidget* LB);
  // False when the answer does not parse (the list is then as it was).
  bool DictResults2ListBox(const std::string& S, QListWidget* LB);
  void DictLBFocus();
  void DisplayDictItem();
  std::string GetDisplayStringTemplate() const;
  int FindLBPos(const std::string& ID) const;
  // The line of the local record in the entry editor: by its xml:id, or
  // for a record without one by its place; -1 when it has none.
  int LoadedRecordLine() const;
  void GetDictEntry(bool FocusEditor);
  void GotoNextDictEntry();
  void GotoPrevDictEntry();
  void CacheDictLinks(const std::string& XML);
  // Shows the entry (its example pointers replaced by the cached records)
  // through the window's display stylesheet.
  void BrowseDictEntry(const std::string& XML);
  void lbDictQueryHistoryDblClick();
  void cbSortedChange();
  void cbWithReleasedChange();
  void MenuItem_sort_itemsClick();
  void MenuItem_ress_2_clpbrdClick();
  void MenuItem_save_as_tei_dictClick();

  // ---- dictionary snippets (src/dictionary/uniteditor_dict_snippets.cpp,
  // uniteditor_dict_templates.cpp)
  // The snippet list of a pane with its report of repeated keys.
  void ExtractSnippetIdentifiers(TSynEdit* FromSynEd, QListWidget* ToLB);
  std::string ExtractSnippet(int Line, const TSynEdit* SM);
  std::string FindPseudoNInText(const TSynEdit* SE);
  void InsertDictTemplate(const std::string& Snippet, const std::string& Label);
  void InsertTextSnippet(TSynEdit* SE, const std::string& Label, const std::string& Snippet);
  void PositionSnippetButton(TSynEdit* SM);
  void smDictSnippetsKeyDown(TSynEdit* Sender, uint16_t& Key, TShiftState Shift);
  void btInsertDictSnippetClick();

  // ---- entry templates (src/dictionary/uniteditor_dict_templates.cpp)
  static std::string RecordType(const std::string& S);
  std::string GetEntryTemplate(const std::string& Name, const std::string& ID);
  // Makes a new record from the template Name; its text, or empty when
  // none was made.
  std::string InsertEntryTemplate(const std::string& Name);
  void DealWithCaret();
  // "sid_" + date, time and counter locally, "tmp_" + time remotely.
  std::string AutoCreateDictID();
  void lbEntryTemplNamesClick();
  void lbEntryTemplNamesDblClick();

  // ---- node operations and node templates (src/dictionary/uniteditor_dict_nodes.cpp)
  void SwapWithDictNode(const std::string& Type);
  void DeleteDictNode();
  std::string GetTemplateString(const std::string& SID);
  void InsertDictNode(const std::string& Template, int N);
  void FormatDictEntry_();
  void CreateExamplePointer();
  void ToggleReleased();
  void GotoDictEntryTemplates();
  void miCheckExamplePointersClick();
  // Names the xml:id values the record holds more than once.
  void miCheckDuplicateAttributes2Click();
  // "Dict2CB": the dictionary document to the clipboard.
  void MenuItem85Click();

  // ---- saving records (src/dictionary/uniteditor_dict_records.cpp)
  // Writes the edited record back when it is marked changed; true when
  // there was nothing to write or it was written.
  bool ReturnDictEntry(bool IsMove);
  bool SaveRemoteDictRec();
  // Stamps the record in the entry editor with its change record; the
  // change record, or empty when none was due.
  std::string AddStatus(bool AddStatus_, const std::string& Status);
  // False (with the message) when the record does not parse or the
  // dictionary holds no record of that ID.
  bool ReplaceEntryText_Standalone(const std::string& ID, const std::string& XML);
  // Puts the record XML in the place of Old; null (with the message) when
  // XML does not parse, else the record as it now stands in the document.
  gs::XmlNode ReplaceDictRecord(const gs::XmlNode& Old, const std::string& XML);
  bool IDExists(const std::string& ID);
  gs::dict::IdCheck IsExistingBaseXID(const std::string& URL, const std::string& ID, const std::string& Dict);
  void AssignDictLBValues(const std::string& DisplayString, const std::string& OldID, const std::string& NewID,
                          const std::string& DictType);
  void UpdateResultsListBox(const std::string& DisplayString, const std::string& OldID, const std::string& NewID,
                            int ReleasedStatus);
  // What changed in the dictionary document since it was read, kept by the
  // window that holds it; null when no window holds one.
  gs::dict::DictEdits* HeldDictEdits();
  // Notes for the save that Node's list of children changed.
  void NoteDictEdit(const gs::XmlNode& Node);
  // Makes the record Old hold Record (parsed apart): merged where it
  // changed, or, for another element, put in Old's place laid out as Old
  // stood. The record as it now stands; the edits are noted.
  gs::XmlNode PutRecordInPlace(const gs::XmlNode& Old, const gs::XmlNode& Record);
  // The record of that xml:id in the dictionary document; null when none.
  gs::XmlNode FindDictRecord(const std::string& ID);

  // ---- local dictionary save and deletion (src/dictionary/uniteditor_dict_local.cpp)
  // True when the dictionary was written to its file.
  bool SaveStandaloneDict();
  void DeleteDictRecord();
  // The dictionary file as the profile names it, joined to the profile's
  // folder when it is not a path of its own.
  std::string DictFilePath() const;

  // ---- header and statistics (src/dictionary/uniteditor_dict_header.cpp)
  void Button8Click();
  void SaveTEIHeader();
  void btGetStatisticsClick();
  std::string GetStatisticsForHeader_Standalone();
  void GetStatisticsForHeader(const std::string& URL, const std::string& Dict);
  void LoadStandardXSLT(const std::string& FN);
  void edDictSchemaPathDblClick();

  // ---- identifiers (src/dictionary/uniteditor_dict_ids.cpp)
  std::string CreateDictID(const std::string& Txt, const std::string& XPath, int Cnt, int MaxUnderscore);
  void CreateGenDictID();
  void InsertDictID(const std::string& ID);
  void miCreateEntryIDClick();
  void CreateSenseIDs();
  std::string CreateXMLID__(const std::string& Templ, const std::string& MinLen);
  void InsertXMLID__(const std::string& Templ, const std::string& Target);
  std::string CreateID_(const std::string& Templ);
  void AutoCreateRootID(TSynEdit* SynEd_, const std::string& IDXPath);
  void AutoCreateID(TSynEdit* SynEd_, const std::string& EleName, const std::string& Template,
                    const std::string& DisplayEleName, const std::string& Options);

  // ---- fields
  int DocType = -1;  // -1 text, 0 local dictionary, 1 second display, 2 remote dictionary
  QString SplitPos = "4000";
  bool bLoadXSLT = false;
  bool DictChanged = false;
  bool DocumentIsBlocked = false;
  TStringList* SlIDs = nullptr;
  TStringList* SlSentSeps = nullptr;
  QPointer<TfrEditor> frMainDictEditor;
  std::string sTokenDisplayXSL;
  bool bXMLEditorChanged = false;
  bool smXSLChanged = false, smSnippetsChanged = false, smCSSSnippetsChanged = false, smHTMLChanged = false,
       smCSSChanged = false, smJSChanged = false;
  bool smDictShortCutsChanged = false;
  std::string SH;

  int MaxEditors = KPageCount;
  int InitialSplitSize = 4000;
  std::string XMLBase;
  TSynEdit* SynEd = nullptr;
  QPointer<TSynEdit> LastEditor;
  std::string LastFileName;
  // How the document's file holds its text; a save writes it back so.
  gs::DocumentFormat DocFormat;
  // What the document's file held when it was read or last saved: a save
  // checks it is still so before it writes over the file.
  gs::FileStamp DocStamp;
  bool HasTEIProfile = false;
  QPointer<QPushButton> RefButton;
  // The file field on which pmFiles was opened last.
  QPointer<QLineEdit> FilesPopupField;
  // Identifier of the dictionary node last focused; every key in a page
  // empties it.
  std::string sLastGlobalID;
  // A local dictionary's document, held by the window that opened it.
  gs::XmlDocument dcDict;
  // The schema of the dictionary's entries, loaded for each validation.
  gs::XmlDocument DictSchema;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Design and wiring of the annotation controls (uniteditor_annot_design.cpp).
  void BuildAnnotationControls();
  void ConnectAnnotationControls();
  void BuildLingFuncsAnnotationGroup(QFormLayout* Form);
  // The caret to line Line (0-based) of Page, with what the line links to.
  void MoveToTokenLine(TSynEdit* Page, int Line, QObject* Sender);
  // Where the held-apart block came from and which form it had.
  bool annotationsFromStandOffFile_ = false;
  gs::annot::BlockForm annotationBlockForm_ = gs::annot::BlockForm::StandOff;

  // ---- the document's annotations held apart, and their undo
  // (uniteditor_annot_state.cpp)
  // One entry of the list: what it shows, its structure, its identifier
  // and the key that pairs it with its place in a held block.
  struct AnnotationRow {
    QString display;
    std::string xml, id;
    int key = -1;
    bool operator==(const AnnotationRow&) const = default;
  };
  using HeldBlocks = std::shared_ptr<const std::vector<gs::annot::HeldBlock>>;
  // What the document's annotations are at one moment: its entries (in the
  // list, or set aside while the list shows a stand-off file's), the
  // selected entry and the blocks held apart from the pages.
  struct AnnotationState {
    std::vector<AnnotationRow> rows;
    int current = -1;
    HeldBlocks held;
    gs::annot::BlockForm form = gs::annot::BlockForm::StandOff;
  };
  std::vector<AnnotationRow> ListRows() const;
  void SetListRows(const std::vector<AnnotationRow>& Rows, int Current);
  // The document's own entries, wherever they are.
  std::vector<AnnotationRow> DocumentRows() const;
  std::vector<gs::annot::ListedEntry> DocumentEntries() const;
  // The held blocks become Blocks, paired with the document's entries.
  void HoldApart(std::vector<gs::annot::HeldBlock> Blocks, bool AtLoad);
  // The feature panel shows the entry selected in the list (an empty pane
  // when none is), as no edit of it.
  void ShowSelectedEntryInPanel();
  std::shared_ptr<const AnnotationState> CaptureAnnotationState() const;
  static bool SameAnnotations(const AnnotationState& A, const AnnotationState& B);
  void RestoreAnnotationState(const AnnotationState& State);
  // Runs a command that may change the pages and the document's
  // annotations, and records it as one undo step over both.
  void RunAnnotationCommand(const std::function<void()>& Command);
  // Records an edit of the list entry Entry made by Edit in the feature
  // panel; the keystrokes of one entry make one step.
  void RunHandEdit(const tListItem* Entry, const std::function<void()>& Edit);
  // The whole text with the held blocks and the list's new entries put
  // back into Text (the pages' text).
  // Taken receives the lines the held blocks took.
  std::string WithAnnotationsPutBack(const std::string& Text,
                                     std::vector<gs::annot::BlockLines>* Taken = nullptr) const;
  // There are held blocks or document entries to put back.
  bool HasAnnotationsToPutBack() const;
  HeldBlocks heldBlocks_;
  // The stand-off file's blocks, held apart from its source pane.
  std::vector<gs::annot::HeldBlock> fileBlocks_;
  // The document's entries while the list shows a stand-off file's.
  std::vector<AnnotationRow> documentRowsAside_;
  int nextAnnotationKey_ = 0;
  bool restoringAnnotations_ = false;
  // The feature panel shows an entry: the pane's change is no edit.
  bool showingAnnotation_ = false;
  // Design (uniteditor_design*.cpp)
  void BuildDesign();
  void BuildButtonPanel(QVBoxLayout* column);
  void BuildControlPanel(QVBoxLayout* column);
  void BuildLemmaColumn();
  void BuildDocumentPages();
  void BuildPagePopup();
  void BuildSideTexts();
  void BuildSidePages();
  void BuildConfigPage();
  void BuildAnnotationsPage();
  void BuildLingFuncsPage();
  void BuildListPage();
  void ConnectListTab();
  void ConnectNavigation();
  // The open editor window named in cbSynchronisedForm; nullptr when there
  // is none (or it is this one).
  TfrEditor* SynchronisedForm() const;
  // The control window's backup folder for the side panes' saves.
  std::string BackupFolder() const;
  void BuildCssPanes();
  void BuildBrowserEditing();
  // The lines of a list build, each with its object, in one go.
  void FillList(const std::vector<std::pair<std::string, std::string>>& Lines, const std::vector<std::string>& Files);
  void BuildParallelPage();
  void BuildBrowserPage();
  void BuildDictionaryPage();
  void BuildDictPopup();
  void BuildFilesPopup();
  void BuildFormsMenu();
  // The linguistic and text tools' controls beside the designed ones, and
  // their handlers (uniteditor_tokenise.cpp and the other tool units).
  void BuildLingControls();
  void ConnectLingControls();
  void ConnectTextTools();
  void ConnectNoskeControls();
  // The active page, which becomes SynEd; nullptr when none is active.
  TSynEdit* ActivePage();
  // The token element names of the "Ling. funcs." page.
  gs::ling::TokenNames TokenElementNames() const;
  // The annotation list's entries by display text.
  gs::ling::AnnotationLookup AnnotationEntries() const;
  // Progress of a walk over the document's lines on pb1 and sb5.
  void ShowLineProgress(int64_t Position, int64_t Total);
  // Buttons and menu items that run the window's commands
  // (uniteditor_commands.cpp).
  void ConnectCommandControls();
  // The popup menu that opens on a right-click in the page.
  void SetPagePopup(TSynEdit* page, QMenu* menu);
  // The text layout's shown and hidden controls and its button captions.
  void ShowTextLayout();
  // The dictionary key table's key handler and change handler.
  void ConnectDictKeyTable();
  void ConnectPage(TSynEdit* page);
  // Snippets, instructions, attribute values and typing
  // (uniteditor_codesnippets.cpp, uniteditor_attrvalues.cpp,
  // uniteditor_keyup.cpp).
  void BuildSnippetControls();
  void ConnectSnippetControls();
  // A snippet or rules file into its pane as the file holds it; one that
  // does not parse alone (several snippets side by side) as plain text.
  void LoadSnippetPane(TSynEdit* Pane, const std::string& FileName, bool& Changed);
  void edAttributeValuesFNChange(bool Report);
  // Gives the end tag of the element Old the name of the start tag just
  // edited at the caret, where "</Old>" stands.
  void RenameEndTag(TSynEdit* Page, int TagStart, const std::string& Old, const std::string& Name);
  // The number of the page (0 to 11), -1 for any other pane.
  int SynEdNumber(const TSynEdit* Page) const;
  // The element name of the start tag around the caret; empty in any other place.
  static std::string StartTagNameAtCaret(const TSynEdit* Page);

  // The dictionary workbench (src/dictionary/uniteditor_dict_*.cpp).
  friend class DictOperation;
  void BuildDictWorkbench();
  void BuildDictResultsColumn();
  void BuildDictPageTabs();
  // Page 0 shows the entry editor's popup menu.
  void ConnectDictWorkbench();
  void ConnectDictProfile();
  void ConnectDictQuery();
  void ConnectDictResults();
  void RunLocalDictQuery(const std::string& Query);
  void RunRemoteDictQuery(const std::string& Query);
  std::string DictQueryHistoryItem() const;
  // The keys a dictionary pane offers first: the key table's commands, then
  // Ctrl+Tab to the next window on the pane of NextWindowKind; true when
  // the key was taken.
  bool DictPaneCommandKey(TSynEdit* Sender, uint16_t& Key, TShiftState Shift, int NextWindowKind);
  // A record's text into the entry editor as a load (no undo step).
  void LoadDictRecordText(const std::string& Text, bool KeepCaret);
  void LoadRemoteRecord(const std::string& ID, const std::string& Kind);
  // The dictionary record of a results line: by its xml:id, or by its
  // place for a record without one; null when it is gone.
  gs::XmlNode LineRecord(const tListItem* Item);
  void LoadLocalRecord(const tListItem* Item);
  // The record in the entry editor is no record of the dictionary now.
  void ForgetLoadedRecord();
  // Once per window, when the entries listed have no xml:id: offers to give
  // every entry of the dictionary one, after a backup copy of its file.
  void OfferEntryIds(const gs::XmlNodeList& Hits);
  // Gives every entry of the dictionary document without xml:id a unique
  // one made from its headword; the number of entries given one.
  int GiveEntriesIds();
  void MoveInDictResults(int Step);
  static std::string AsExampleRecord(const std::string& Record);
  bool ReturnLocalDictEntry();
  bool ReturnRemoteDictEntry();
  bool SaveRemoteUnderNewID(const std::string& OldID, const std::string& NewID, const std::string& Type,
                            const std::string& Record);
  // Reads the dictionary file into dcDict, its whitespace kept; false
  // (with the message) when it cannot be read or does not parse.
  bool LoadDictionaryDocument(const std::string& Path);
  // The dictionary document's elements by xml:id (kept in step by the
  // routines that change the document): adds or removes those in Node.
  void IndexDictIds(const gs::XmlNode& Node, bool Add);
  bool WriteDictionaryFile(const std::string& File);
  // The whole dictionary document as the XML layer writes it, with the
  // file's own declaration.
  std::string WholeDictText() const;
  // Copies the dictionary file to a new dated backup beside it; the backup's
  // path, empty (with the message) when it could not be made.
  std::string BackUpDictFile();
  // The close query's dictionary questions.
  void AskAboutDictionary(bool& CanClose);
  bool WriteBackBeforeClose();
  void ConnectDictHeader();
  void ConnectDictIDs();
  void ConnectDictTemplates();
  void ConnectDictControls();
  // Puts a new local record into the dictionary document; false (with the
  // message) when it finds no place there.
  bool AppendNewLocalRecord(const std::string& Text, const std::string& Kind);
  void ApplyNodeEdit(const gs::dict::NodeEdit& Edit);
  // The identifier of a heading from its template and text.
  std::string NewHeadingID(const std::string& Templ, const std::string& Str);

  // Stylesheet runs and side editors (uniteditor_xslt*.cpp,
  // uniteditor_sidepanes*.cpp).
  void BuildXsltControls();
  void ConnectXsltControls();
  void ConnectSidePanes();
  void ShowXSLErrors(const std::string& Text);
  void ShowHtmlFromMemory(const std::string& Html);
  // Saxon over the two files, working in the document's folder; Confined
  // holds it to reading the two files and the document's folder (the
  // stylesheet is the one the document names).
  bool RunSaxon(const std::string& XMLFN, const std::string& XSLFN, std::string& Output, bool Confined);
  bool TransformWithSaxon(const std::string& XML, const std::string& XSL, std::string& Output,
                          std::string& DocumentName, bool Confined);
  bool TransformInProcess(const std::string& XML, const std::string& XSL, std::string& Output, bool Confined);
  // Whether XslPath is the stylesheet the document's xml-stylesheet
  // instruction names: such a run reads only in the document's folder.
  bool NamedByDocument(const std::string& XslPath) const;
  // Whether a run's output may go to HtmlPath: always inside the folder of
  // the document DocumentName; outside it (where the document's xslt
  // instruction sends it) when the user says so, asked once a session for
  // each document and folder. A No is said in the errors pane.
  bool MayWriteOutputThere(const std::string& DocumentName, const std::string& HtmlPath);
  void AfterTransform(TSynEdit* Page);
  // Loads a side file field's file into its pane when the user asked
  // (Enter, leaving the field, a dialog) or a program set it.
  void WatchSideFileField(QLineEdit* Field, const std::function<void()>& Load);
  // Asks about unsaved changes of a side pane before another file goes
  // into it; Yes saves the pane to its old file. False: keep the pane.
  bool MaySwapSideFile(TSynEdit* Pane, bool& Changed, const std::string& OldFile, const QString& Question);
  // The commands of the shortcut table bound to the key, run in order by
  // Run(id); true when any ran.
  bool RunPaneCommands(uint16_t Key, TShiftState Shift, const std::function<bool(int)>& Run);
  // The files last loaded into the side panes (a save of unsaved changes
  // goes there, not to a newly typed name).
  std::string loadedXSLFN_, loadedCSSFN_, loadedJSFN_;
  bool transformRunning_ = false;
  // rbSaxon is checked by the document's processor instruction, not by the
  // user.
  bool saxonFromDocument_ = false;

  // The controls written at destruction and restored by InitTextForm, in
  // their stored order.
  QList<QWidget*> StoredOptionControls() const;
  // Asks about one changed side text; Yes saves it to its file.
  void AskAboutSideText(const QString& Question, TSynEdit* Text, QLineEdit* FileName, bool& Changed,
                        bool& CanClose);
  // Asks about the changed document text of a text window.
  void AskAboutDocument(bool& CanClose);

  // The pages joined (CR LF after every line), cached by revision.
  const std::string& JoinedPages() const;
  // SetFullText for a text whose change lies inside the text of one page:
  // only that page is given its new text. False, changing nothing, for any
  // other text.
  bool WriteBackWithinOnePage(const std::string& S, bool WithAnnotationEditor);
  // The lines into the pages as one step: cut afresh every split size
  // lines with FixedCut, else where the pages' own ends move to.
  void WritePageLines(const std::vector<std::string_view>& Lines, bool FixedCut);

  // One edit of a page within a step over several pages: hashes of the
  // page's text before and after it.
  struct PageChange {
    int page;
    size_t before, after;
  };
  struct DocumentStep {
    std::vector<PageChange> pages;
    // The count of edits outside steps when the step was made or moved.
    uint64_t editsAtRecord;
    // The document's annotations before and after, when the step changed them.
    std::shared_ptr<const AnnotationState> annotationsBefore, annotationsAfter;
    // The list entry a feature-panel edit changed (compared, never used).
    const void* handEditEntry = nullptr;
  };
  size_t PageHash(int Page) const;
  // Gives each page that has a text in Texts that text, if it differs, and
  // records the changes as one step.
  void WriteBackPages(const std::vector<std::optional<std::string>>& Texts);
  // Runs Edit, which changes some of Pages, each in one undo block, and
  // records what it changed as one step.
  void RunDocumentStep(const std::vector<int>& Pages, const std::function<void()>& Edit);
  void RecordDocumentStep(std::vector<PageChange> Pages);
  void ForgetDocumentSteps();
  bool TakeDocumentStep(TSynEdit* Page, bool Undo);
  // The text holds an annotation block of either form.
  static bool HoldsAnnotationBlock(std::string_view Text);
  // The document as saving writes it: the pages, plus the annotation block
  // when the annotation list has entries.
  std::string UnifiedText(std::vector<gs::annot::BlockLines>* Taken = nullptr);
  // The parser's reason and where in the pages it points (line and
  // position), or, for a place in an annotation block held apart, that
  // block and the line and position within it. PageLine gets the page line
  // (0 for a place in a block).
  static std::string WellFormednessError(const gs::XmlParseError& Error,
                                         const std::vector<gs::annot::BlockLines>& Blocks, int& PageLine);
  // What a refused save of Text says: where an annotation block was put
  // back, a text that is not well-formed with its place as the
  // well-formedness check says it; else Refusal.
  static std::string SaveRefusal(const std::string& Text, bool Xml, const std::vector<gs::annot::BlockLines>& Blocks,
                                 const std::string& Refusal);
  void UpdateFileList(const std::string& NewName);
  // Saves the document to FN by its extension; true after a real save.
  bool SaveDocumentTo(const std::string& FN, const std::string& Opts);
  // The buttons and menu items of the document commands and new
  // documents, and the dictionary's schema field (uniteditor_commands.cpp).
  void BuildDocumentCommandControls();
  // True when the document is unchanged or the user agrees to lose its
  // changes for loading File.
  bool MayDiscardChanges(const std::string& File);
  void ReloadWithPageSize(const std::string& SplitPos);
  // The environment builders' common road in Layout; NumberedLayout adds
  // the renaming of its folder names.
  void CreateEnvironment(const gs::ProjectLayout& Layout, bool NumberedLayout);
  void ApplyFileNameToButton();
  // Button10 + Index: the caption without "EDITOR:", hidden when blank.
  void SetOtherFormButton(int Index, const QString& Caption);

  uint64_t textRevision_ = 0;
  mutable uint64_t cachedRevision_ = UINT64_MAX;
  mutable std::string cachedText_;
  mutable size_t cachedPage1Offset_ = 0;
  // The last whole text that differs from the plain pages' text.
  mutable std::string fullTextVariant_;
  bool bulkUpdate_ = false;
  std::vector<DocumentStep> undoSteps_, redoSteps_;
  uint64_t editsOutsideSteps_ = 0;
  bool applyingStep_ = false;
  bool closeAgreed_ = false;
  // The embedded browser shows the entry form made by CreateHTMLEditor
  // (its console messages may change the entry); a load is on its way.
  bool entryFormShown_ = false, entryFormLoading_ = false;
  // The "List item" pane shows the line's U1 (else its S1): its edits go
  // back there.
  bool listPaneShowsU1_ = false;
  // A keyboard command is running (it may pump messages meanwhile).
  bool commandRunning_ = false;
  // LoadTextSnippets is running (it sets edSnippetsFN, whose change runs it).
  bool loadingSnippets_ = false;
  // The message line when the last key went down in a page.
  QString messageAtKeyPress_;
  // Where RememberActTagAndPos found the start tag at the caret (page,
  // caret line, byte of its "<" in the line; 0: none) and the text's
  // revision then: an edit of that tag renames its end tag.
  // The caret line then, and whether the page held the end tag.
  struct RememberedTag {
    int page = -1, line = 0, tagStart = 0;
    uint64_t revision = 0;
    std::string lineText;
    bool endOnPage = false;
  } rememberedTag_;
};
