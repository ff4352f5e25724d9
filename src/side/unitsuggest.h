// The suggestion pop-up: a list from which the user picks a value, an
// element or an attribute to insert at the caret of an editor window. Its
// caption tells the mode: "Suggest" (a value list built from an XML file or
// the document by XPath, kept in one of 21 slots so that it opens at once
// the next time), "VALUES", "ATTRIBUTES", or any other caption (elements;
// the editor uses "ELEMENTS"). The editor fills the list itself in the last
// three modes.
#pragma once

#include <QPointer>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "lz_keys.h"
#include "lz_tso.h"
#include "lz_widgets_app.h"
#include "lz_xml.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class TSortedListBox;
class TStatusBar;
class TStringList;
class TSynEdit;
class TfrEditor;

class TfrSuggest : public TForm {
  Q_OBJECT
 public:
  // The highest slot number: there are MaxLists + 1 slots.
  static constexpr int MaxLists = 20;
  static constexpr int KSlots = MaxLists + 1;
  // The source that stands for the document text handed over.
  static constexpr const char* KSelf = "{self}";

  TfrSuggest();
  ~TfrSuggest() override;
  void FormCreate();
  void FormDestroy();

  // Shows the pop-up with the value list of FN (an XML file by its
  // absolute path, or KSelf for the text XML): the nodes DisplayList
  // selects, each valued by the relative XPath Value (AlternateList an
  // alternate value inserted in its place when not blank), explained by
  // the template ExplanationXPath and inserted with Prefix. A list asked
  // for before with the same source, XPaths, template and prefix is shown
  // without building it again (a KSelf list is always built afresh, the
  // document may have changed). EnsureHash "true" or "false" sets the hash
  // option. AttrValue is the attribute value the caret stands in.
  void ShowSuggestList(const std::string& FN, const std::string& XML, const std::string& DisplayList,
                       const std::string& Value, const std::string& AlternateList,
                       const std::string& ExplanationXPath, const std::string& Prefix, const std::string& EnsureHash,
                       const std::string& AttrValue);
  // Builds slot Slot; false, leaving the slot as it was, when the source
  // does not parse or an XPath is rejected (the user is told why).
  bool LoadSuggestList(int Slot, const std::string& FN, const std::string& XML, const std::string& ElementXPath,
                       const std::string& Value, const std::string& AlternateXPath,
                       const std::string& ExplanationXPath, const std::string& Prefix);
  // The first slot built from exactly these arguments, or -1.
  int FindSlotWithFN(const std::string& FN, const std::string& DisplayList, const std::string& Value,
                     const std::string& AlternateList, const std::string& ExplanationXPath,
                     const std::string& Prefix) const;
  // The first slot without a source, or -1.
  int FindFreeSlot() const;
  // Refills cbSlots with the numbers of the slots that hold a list and
  // shows Slot.
  void UppdateCbSlots(int Slot);
  // Shows the explanation of row Item (its alternate value when it has
  // no explanation).
  void ShowExplanation(int Item);
  void ShowAt(int X, int Y);

  // The explanation of one entry: every "{XPath}" of Template replaced by
  // the text of the first node XPath selects under Node (a placeholder
  // whose XPath is rejected or selects nothing stays), line breaks made
  // blanks, double blanks single, and the escapes \r and \n made breaks.
  static std::string FillExplanation(const gs::XmlNode& Node, const std::string& Template);

  // The record of a row while the list shows a value list; nullptr for
  // rows the editor put in.
  const tListItem* RowRecord(int Row) const;

  void lbSuggestClick();
  void lbSuggestKeyDown(uint16_t& Key, TShiftState Shift);
  void Edit1KeyUp();
  void cbSlotsChange();

  TSortedListBox* lbSuggest = nullptr;
  QPlainTextEdit* meExplanation = nullptr;
  QLineEdit* Edit1 = nullptr;
  QRadioButton* rbInitial = nullptr;
  QRadioButton* rbRegex = nullptr;
  QCheckBox* cbEnsureHashPrefix = nullptr;
  QComboBox* cbSlots = nullptr;
  TStatusBar* sb1 = nullptr;

  QPointer<TfrEditor> TargetForm;
  gs::XmlDocument ActSchema;
  std::string AttrValue;

  // Per slot: its source (empty: free), the XPaths and template it was
  // built with, its prefix and its entries (document order, each with its
  // tListItem record).
  std::array<std::string, KSlots> SuggestListsFNs;
  std::array<std::string, KSlots> XPathDisplayList;
  std::array<std::string, KSlots> XPathValue;
  std::array<std::string, KSlots> XPath2;
  std::array<std::string, KSlots> XPathExplain;
  std::array<std::string, KSlots> SlotPrefix;
  std::array<TStringList*, KSlots> SuggestLists{};

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildDesign();
  void Log(const std::string& Line) const;
  void ClearList();
  // The list takes the entries of Slot, sorted.
  void ShowSlot(int Slot);
  // Puts the slot's rows into the list, in slices.
  void FillRows(int Slot);
  // The editor page that Enter inserts into; nullptr without one.
  TSynEdit* TargetPage() const;
  void InsertValue(TSynEdit* Page, const tListItem& Record);
  void InsertAttribute(TSynEdit* Page, const QString& Name);
  void InsertElement(TSynEdit* Page, const QString& Name);
  // Enter on the selected row, in the mode of the caption.
  void Choose();
  void Dismiss();

  // The slot whose entries the list shows; -1 when the editor filled the
  // list. Per slot, the entry index of each row and the rows' texts.
  int shownSlot_ = -1;
  std::array<std::vector<int>, KSlots> sortedOrder_;
  std::array<QStringList, KSlots> sortedTexts_;
  bool filling_ = false;
  // A value list is being built beside the window, or its rows go into
  // the list.
  bool building_ = false;
};

extern TfrSuggest* frSuggest;
