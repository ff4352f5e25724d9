// Plain routines of the dictionary tools: the requests to the remote
// dictionary service and the small text routines around dictionary
// records (profile frames, dictionary types, display strings, release
// status) that need no window.
//
// Remote service paths (S the base URL as typed, T the table name):
//   query            GET    S/kvr/T?q=..&resSel=..&langid=zu
//   one record       GET    S/kvr/T/entry/ID, S/kvr/T/example/ID
//   identifier check GET    S/kvr_idcheck/T/ID
//   create           POST   S/kvr/T/TYPE
//   update           PUT    S/kvr/T/TYPE/ID
//   delete           DELETE S/kvr/T/TYPE/ID
//   header           GET, PUT S/kvr/T/header/dictHeader
//   statistics       GET    S/kvr_stats/T
// Table names, types and IDs go into the path percent-encoded, so that a
// "/" or "?" in them cannot change the path. Every request but the
// identifier check carries the header "autho" (user ":" password hash).
#pragma once

#include <string>

#include "dict_answers.h"
#include "lz_http.h"

class QListWidget;
class QObject;

// ---- remote service

// Upper-case hexadecimal SHA-256 of the bytes of S.
std::string SHA256Encrypt(const std::string& S);

namespace gs::dict {

// S percent-encoded as one path segment: every byte but A-Z, a-z, 0-9 and
// "-", ".", "_", "~".
std::string EncodePathSegment(const std::string& S);
// A query value: OwnEncodeURL's encoding (blank, "'", bytes from 128)
// together with "&", "=", "#", "+", "%" and the control bytes, so that the
// value cannot end its parameter.
std::string EncodeQueryValue(const std::string& S);

// The address of a query of the filled template Q with the display
// selection ResSel.
std::string QueryUrl(const std::string& Base, const std::string& Table, const std::string& Q,
                     const std::string& ResSel);
// Base + "/" + Path + "/" + table, then each further segment encoded.
std::string RecordUrl(const std::string& Base, const std::string& Table, const std::string& Type,
                      const std::string& ID);
std::string IdCheckUrl(const std::string& Base, const std::string& Table, const std::string& ID);
std::string HeaderUrl(const std::string& Base, const std::string& Table);
std::string StatisticsUrl(const std::string& Base, const std::string& Table);

// True while a request of Client is under way (its window waits for the
// answer and handles events meanwhile).
bool RequestUnderWay(const gs::HttpClient& Client);

// "Error:" + Routine + ": " + kind + ": " + what went wrong.
std::string RequestErrorMessage(const std::string& Routine, const gs::HttpResult& Result);

}  // namespace gs::dict

// The request wrappers. Each clears the client's custom headers and adds
// "autho" = trimmed User + ":" + trimmed PW, sends, and shows a failed
// request as "Error:<routine>: <kind>: <reason>". The result tells whether
// the request succeeded; its body is the answer. Bodies go out as UTF-8.
// The transfer runs beside the window, which handles its events until the
// answer comes or the client's time-out ends it; a second request on a
// client that is still waiting is refused.

// GET of URL (already encoded) with the profile's content type and
// transfer encoding.
gs::HttpResult GetKVRRecord(gs::HttpClient& HTTP, const std::string& URL, const std::string& User,
                            const std::string& PW, const std::string& RequestContType,
                            const std::string& TransEncoding);
gs::HttpResult GetRemoteTEIHeader(gs::HttpClient& HTTP, const std::string& URL, const std::string& Dict,
                                  const std::string& User, const std::string& PW);
// After a successful PUT shows "Header saved: " + the answer.
gs::HttpResult PutRemoteTEIHeader(gs::HttpClient& HTTP, const std::string& URL, const std::string& Dict,
                                  const std::string& Data, const std::string& User, const std::string& PW);
// POST of Data to URL/Path/Dict/Index; blank Data sends nothing and
// answers "Empty string".
gs::HttpResult CreateKVRRecord(gs::HttpClient& HTTP, const std::string& URL, const std::string& Path,
                               const std::string& Dict, const std::string& Index, const std::string& Data,
                               const std::string& User, const std::string& PW);
// PUT of Data to URL/Path/Dict/Index/ID; an empty Index or ID is refused.
gs::HttpResult UpdateKVRRecord(gs::HttpClient& HTTP, const std::string& URL, const std::string& Path,
                               const std::string& Dict, const std::string& Index, const std::string& ID,
                               const std::string& Data, const std::string& User, const std::string& PW);
// DELETE of URL/Path/Dict/Type/ID; an empty Type or ID is refused.
gs::HttpResult DeleteKVRRecord(gs::HttpClient& HTTP, const std::string& URL, const std::string& Path,
                               const std::string& Dict, const std::string& Type, const std::string& ID,
                               const std::string& User, const std::string& PW);
// GET of the statistics with "autho"; failures shown like the others.
gs::HttpResult GetKVRStatistics(gs::HttpClient& HTTP, const std::string& URL, const std::string& Dict,
                                const std::string& User, const std::string& PW);
// The identifier check, without any header of its own; a failed request is
// shown and cannot verify.
gs::dict::IdCheck CheckKVRID(gs::HttpClient& HTTP, const std::string& URL, const std::string& ID,
                             const std::string& Dict);

// ---- profiles and records

// 0 for "localTEIDict", 2 for "remoteTEIDict"; otherwise the message
// "Unresolved dicttype: " + S and -1.
int DictType_(const std::string& S);
// Takes off every egXML start tag declaring the TEI Examples namespace
// (with or without xml:space="preserve", an empty one too) and every
// "</egXML>".
std::string RemoveFrame(const std::string& S);
// The frame a block's text is written in.
std::string CregFrame(const std::string& S);

// The display string of a record from a template with {stem}, {lemma},
// {mwu}, {example} and {pos}; NewID gets the record's xml:id when empty.
std::string CreateDictLBDisplayString__(const std::string& XML, const std::string& Template, std::string& NewID);
// 0 when the text holds "released" in double quotes, else 1.
int GetReleasedStatus(const std::string& XML);

// ---- query history

// The file name (without folder) of a dictionary window's query history:
// "queries_" + DictName + "_" + Caption + ".txt" without every "EDITOR: "
// and ".xml", ": " turned into "_", and "/" and "\" turned into "_" so
// that the name stays in its folder; with ImportText "importtext_" instead
// of "queries_".
std::string QueryHistoryFileName(const std::string& DictName, const std::string& Caption, bool ImportText);

// ---- the results list (rows carry tListItem objects: S1 ID, S2 record
// XML, S3 kind, S4 origin, I1 release status)

// Row I gets the display string of XML from Templ, S2 := XML and I1 := its
// release status; a row out of range is left alone.
void UpdateDictResultsItem(QListWidget* LB, int I, const std::string& XML, const std::string& Templ);
// Sorts the rows once by their text (letter case ignored) when Sorted,
// then selects row 0 (ResetIndex) or the row selected before.
void SortDictResults(QListWidget* LB, bool Sorted, bool ResetIndex);
// Writes the rows' records as one TEI dictionary to FN: entries (kind
// "entry") and examples (kind "cit") in two divisions after the service's
// header; progress in Panel.
void SaveRemoteDictionary(gs::HttpClient& IdHTTP, QListWidget* LB, const std::string& FN, const std::string& Rest,
                          const std::string& Dict, const std::string& User, const std::string& EncryptedPW,
                          QObject* Panel);
