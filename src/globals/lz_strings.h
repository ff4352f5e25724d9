// Everyday string routines on byte text (UTF-8, byte positions from 1) and
// wide text (QString, UTF-16 code units), messages, questions and progress.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "lz_types.h"

class QObject;

// Emptiness and containment
bool StrExists(const std::string& S);
bool NotStrExists(const std::string& S);
bool StrExists(const QString& S);
bool NotStrExists(const QString& S);
bool StrHasStr(const std::string& S, const std::string& SubStr);
// With Case false, the ASCII letters are compared without regard to case.
bool StrHasStr(const std::string& S, const std::string& SubStr, bool Case);
bool NStrHasStr(const std::string& S, const std::string& SubStr);
bool NStrHasStr(const std::string& S, const std::string& SubStr, bool Case);
bool CIS_(char C, const std::string& S);
bool IsDigit(const std::string& S);
bool SSOS(const std::string& Short, const std::string& Long, bool BCase);
bool SEOS(const std::string& Short, const std::string& Long, bool BCase);

// Replacing: one left-to-right pass; inserted text is never searched again.
std::string R_(const std::string& X, const std::string& Y, const std::string& S);
std::string R_(const std::string& X, const std::string& Y, const std::string& S, bool Case);
// The same pass, counting the replacements into count.
std::string ReplaceCounting(const std::string& X, const std::string& Y, const std::string& S, bool Case,
                            int64_t& count);

// Cutting and searching
std::string StringBefore(std::string& In, const std::string& Delim, bool Del);
std::string ExtractStrBetween(const std::string& WS, const std::string& SFirst, const std::string& SLast,
                              bool BInclude);
std::string ExtractStringBetween(const std::string& S, char Left, char Right, int Pos);
int LeftPos(char C, const std::string& S, int Offset);
int RightPos(char C, const std::string& S);
int RightPos(const std::string& Sub, const std::string& S);
std::string ReturnAfterLast(const std::string& S, const std::string& Last);
std::string FillRight(const std::string& In, const std::string& Filler, int TargetLength);

// Trimming, blanks and case
QString ExtTrim(const QString& S, const QString& AddElendumChars);
QString UCTrim(const QString& WS);
bool UCTrimComp(const QString& WS, const QString& CompStr);
bool UCTrimComp(const std::string& WS, const std::string& CompStr);
std::string UC_(const std::string& WS);
QString UC_(const QString& WS);
std::string InitialLowerCase(const std::string& S);
std::string DelBlanks(const std::string& S);
std::string Remove1310DoubleBlanks(const std::string& S);
std::string Remove13109DoubleBlanks(const std::string& S);

// Numbers
std::string Int2Str(int64_t I);
std::string EIntToStr(int64_t I);
std::string SPercent_(int64_t I100, int64_t IAct);

// Messages and questions, through the dialog port
void MessBox(const QString& S);
void MessBox(const std::string& S);
void MessBox(const char* S);
bool YesNoDlg(const QString& Message);
bool YesNoDlg(const std::string& Message);
bool YesNoDlg(const char* Message);
// mrYes, mrNo or mrAbort.
TModalResult YesNoAbortDlg(const QString& Message);
TModalResult YesNoAbortDlg(const std::string& Message);
TModalResult YesNoAbortDlg(const char* Message);

// Progress texts. Ob is any control with a "text" property (label, edit,
// button, status panel) or a "plainText" one (memo); other objects and
// nullptr are ignored.
void SetText(QObject* Ob, const QString& S);
void SetText(QObject* Ob, int64_t I);
void SetText(QObject* Ob, int64_t I1, int64_t I2);
// When I is a multiple of Threshhold: shows I:ILen and, with BPM, lets the
// event loop run once; true then. A threshold below 1 counts as 1.
bool Do__(QObject* Ob, int64_t I, int64_t ILen, int64_t Threshhold, bool BPM);
